#include <array>
#include <set>
#include <string_view>

#include "base/text.h"
#include "os/desktop.h"

namespace vh::os {

namespace {

// Whole-title matches (lower case) of system windows that are never the user's.
constexpr std::array<std::string_view, 4> kSystemTitles = {"program manager", "settings",
                                                           "microsoft store", "start"};

bool isSystemTitle(const std::string& title) {
  std::string lower = toLower(title);
  for (auto name : kSystemTitles)
    if (lower == name) return true;
  return false;
}

// The shell, system programs and this program itself own windows a layout must not contain.
bool isExcludedExecutable(const std::string& path, std::string_view ownExecutableName) {
  std::string lower = toLower(path);
  return containsText(lower, "explorer.exe") ||
         (!ownExecutableName.empty() && containsText(lower, ownExecutableName)) ||
         containsText(lower, "\\windows\\system32\\");
}

bool hasUsableGeometry(const Rect& r) {
  int32_t width = r.Right - r.Left, height = r.Bottom - r.Top;
  // Minimised windows on Windows are parked at (-32000, -32000).
  return width > 100 && height > 100 && r.Left >= -10000 && r.Top >= -10000;
}

// The first monitor, in numbering order, whose rectangle (edges included) holds the point.
const Monitor* monitorHolding(const std::vector<Monitor>& monitors, int32_t x, int32_t y) {
  for (const auto& m : monitors)
    if (m.X <= x && x <= m.X + m.Width && m.Y <= y && y <= m.Y + m.Height) return &m;
  return nullptr;
}

// Whether a capture can say where the window stands: before the user, minimised, or on a
// virtual desktop the listing names.
bool isCapturable(const ListedWindow& window) {
  switch (window.state) {
    case WindowState::shown:
    case WindowState::minimised:
      return true;
    case WindowState::onOtherDesktop:
      return window.desktop > 0;
    case WindowState::hiddenBySystem:
      return false;
  }
  return false;
}

// The rectangle a window rule should give the window: where it goes back to when the desktop
// keeps that apart, else where it stands.
Rect ruleRectangle(const ListedWindow& window) {
  return window.normal == Rect{} ? window.outer : window.normal;
}

CapturedState capturedState(const ListedWindow& window) {
  if (window.state == WindowState::minimised) return CapturedState::minimised;
  return window.maximised ? CapturedState::maximised : CapturedState::normal;
}

CapturedWindow capture(const ListedWindow& window, std::string path,
                       const std::vector<Monitor>& monitors) {
  Rect r = ruleRectangle(window);
  CapturedWindow w{.Title = window.title,
                   .Executable = std::move(path),
                   .Monitor = 1,
                   .X = r.Left,
                   .Y = r.Top,
                   .Width = r.width(),
                   .Height = r.height(),
                   .Arguments = {},
                   .WorkingDirectory = {},
                   .State = capturedState(window),
                   .VirtualDesktop = window.allDesktops ? 0 : window.desktop,
                   .AllDesktops = window.allDesktops,
                   .AlwaysOnTop = window.keptAbove};
  if (monitors.empty()) return w;  // screen coordinates, monitor 1
  const Monitor* m = monitorHolding(monitors, r.Left + w.Width / 2, r.Top + w.Height / 2);
  // A centre outside every monitor counts as monitor 1, relative to the first record.
  if (!m) m = &monitors.front();
  w.Monitor = m->Index;
  w.X = r.Left - m->X;
  w.Y = r.Top - m->Y;
  return w;
}

std::set<ProcessId> ownersOfShellWindows(const std::vector<ListedWindow>& windows) {
  std::set<ProcessId> owners;
  for (const auto& window : windows)
    if (window.shell && window.pid != 0) owners.insert(window.pid);
  return owners;
}

// Its arguments and folder, when the process lets them be read; without them the program
// still starts, as it would from a menu.
void addLaunch(Desktop& desktop, ProcessId pid, CapturedWindow& window) {
  auto launch = desktop.processLaunch(pid);
  if (!launch) return;
  window.Arguments = std::move(launch->arguments);
  window.WorkingDirectory = std::move(launch->workingDirectory);
}

}  // namespace

Result<std::vector<CapturedWindow>> GetVisibleWindows(Desktop& desktop,
                                                      std::string_view ownExecutableName,
                                                      const LogSink& note) {
  std::vector<Monitor> monitors = GetMonitors(desktop).value_or(std::vector<Monitor>{});
  std::string ownName = toLower(ownExecutableName);
  auto listed = desktop.listWindows(WindowListing::complete);
  if (!listed) return std::unexpected(listed.error());
  std::vector<CapturedWindow> windows;
  // Processes already captured, each from its front-most window (the listing runs front to back).
  std::set<ProcessId> seen;
  std::set<ProcessId> shellOwners = ownersOfShellWindows(*listed);
  auto leaveOut = [&](const ListedWindow& window, std::string_view why) {
    if (note) note(fmt::format("Capture leaves out the window {}: {}", quote(window.title), why));
  };
  for (auto& window : *listed) {
    if (!isCapturable(window) || window.title.empty() || isSystemTitle(window.title)) continue;
    if (window.shell) {
      leaveOut(window, "it is part of the desktop's shell");
      continue;
    }
    if (window.pid == 0 || seen.contains(window.pid)) continue;
    // Before the name rules, which leave out the Windows shell silently: its windows get their
    // line too. A process that draws the desktop or a panel (a file manager that shows the
    // desktop's icons, a shell) hosts the windows it opens besides.
    if (shellOwners.contains(window.pid) || desktop.hostsOtherWindows(window.pid)) {
      leaveOut(window,
               "its program also shows other programs' windows, so starting it again would not "
               "bring this one back");
      continue;
    }
    auto path = desktop.executablePath(window.pid);
    if (!path || path->empty() || isExcludedExecutable(*path, ownName)) continue;
    if (!hasUsableGeometry(ruleRectangle(window))) continue;
    // Asked last: the answer may cost a walk of the process list.
    if (desktop.showsOwnPage(window.pid)) continue;
    seen.insert(window.pid);
    windows.push_back(capture(window, std::move(*path), monitors));
    addLaunch(desktop, window.pid, windows.back());
  }
  return windows;
}

Result<std::string> GetActiveWindowExecutablePath(Desktop& desktop) {
  WindowHandle window = desktop.foregroundWindow();
  if (window == 0) return fail("no active foreground window");
  ProcessId pid = desktop.windowOwner(window);
  if (pid == 0) return fail("failed to get active window process ID");
  return desktop.executablePath(pid);
}

}  // namespace vh::os
