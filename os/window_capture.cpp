#include <array>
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

CapturedWindow capture(std::string title, std::string path, const Rect& r,
                       const std::vector<Monitor>& monitors) {
  int32_t width = r.Right - r.Left, height = r.Bottom - r.Top;
  CapturedWindow w{std::move(title), std::move(path), 1, r.Left, r.Top, width, height};
  if (monitors.empty()) return w;  // screen coordinates, monitor 1
  const Monitor* m = monitorHolding(monitors, r.Left + width / 2, r.Top + height / 2);
  // A centre outside every monitor counts as monitor 1, relative to the first record.
  if (!m) m = &monitors.front();
  w.Monitor = m->Index;
  w.X = r.Left - m->X;
  w.Y = r.Top - m->Y;
  return w;
}

}  // namespace

Result<std::vector<CapturedWindow>> GetVisibleWindows(Desktop& desktop,
                                                      std::string_view ownExecutableName) {
  std::vector<Monitor> monitors = GetMonitors(desktop).value_or(std::vector<Monitor>{});
  std::string ownName = toLower(ownExecutableName);
  auto listed = desktop.listWindows(WindowListing::complete);
  if (!listed) return std::unexpected(listed.error());
  std::vector<CapturedWindow> windows;
  for (auto& window : *listed) {
    if (window.state != WindowState::shown || window.shell) continue;
    if (window.title.empty() || isSystemTitle(window.title) || window.pid == 0) continue;
    auto path = desktop.executablePath(window.pid);
    if (!path || path->empty() || isExcludedExecutable(*path, ownName)) continue;
    if (!hasUsableGeometry(window.outer)) continue;
    // Asked last: the answer may cost a walk of the process list.
    if (desktop.showsOwnPage(window.pid)) continue;
    windows.push_back(capture(std::move(window.title), std::move(*path), window.outer, monitors));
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
