#include "engine/alignment.h"

#include <chrono>

#include "base/text.h"

namespace vh {
namespace {

using namespace std::chrono_literals;

constexpr auto searchLimit = 15s;
constexpr auto searchPause = 200ms;
constexpr auto firstReplacement = 300ms;
constexpr auto secondReplacement = 700ms;
constexpr uint32_t placementFlags = os::SWP_NOZORDER | os::SWP_SHOWWINDOW;

struct Placement {
  os::WindowHandle window;
  int32_t x, y, width, height;
};

// Addition that wraps around in 32 bits instead of overflowing.
int32_t addWrapping(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

Result<void> place(os::Desktop& desktop, const Placement& p) {
  return desktop.SetWindowPos(p.window, 0, p.x, p.y, p.width, p.height, placementFlags);
}

// Every visible titled window as "title" (PID: n), front to back, joined by " | ".
std::string visibleWindowList(os::Desktop& desktop) {
  std::string list;
  desktop.EnumWindows([&](os::WindowHandle window) {
    if (!desktop.IsWindowVisible(window)) return true;
    auto title = desktop.GetWindowText(window);
    if (!title || title->empty()) return true;
    if (!list.empty()) list += " | ";
    list += fmt::format("{} (PID: {})", quote(*title), desktop.GetWindowThreadProcessId(window));
    return true;
  });
  return list;
}

void logTimeout(const StepRun& run, int64_t pid, const WindowRules& rules) {
  std::string windows = visibleWindowList(run.platform.desktop);
  if (pid <= 0)
    run.log.logf(
        "Async Hook: Timeout reached. No window matching TitleMatch {} found. Current visible "
        "windows: {}",
        quote(rules.TitleMatch), windows);
  else
    run.log.logf(
        "Async Hook: Timeout reached. No window matching PID {} / TitleMatch {} found. Current "
        "visible windows: {}",
        pid, quote(rules.TitleMatch), windows);
}

// The window, or 0 when the search ended without one (timed out or cancelled, both logged).
os::WindowHandle awaitWindow(const StepRun& run, const Cancellation& cancellation, int64_t pid,
                             const WindowRules& rules) {
  auto& clock = run.platform.clock;
  const auto deadline = clock.now() + searchLimit;
  const os::ProcessId owner = pid > 0 ? static_cast<os::ProcessId>(pid) : 0;
  for (;;) {
    if (cancellation.done()) {
      run.log.logf("Async Hook: Polling cancelled: {}", cancellation.err());
      return 0;
    }
    if (clock.now() > deadline) {
      logTimeout(run, pid, rules);
      return 0;
    }
    if (auto window = os::findWindowHandle(run.platform.desktop, owner, rules.TitleMatch))
      return window;
    clock.sleepFor(searchPause);
  }
}

// So that teardown ends the program whose window was placed, whoever started it.
void fileOwner(const StepRun& run, os::ProcessId owner) {
  if (owner == 0) return;
  if (auto handle = run.platform.processes.open(owner))
    run.fileProcess(std::shared_ptr<os::ProcessHandle>(std::move(*handle)));
}

// The top left corner of the requested monitor, falling back to the primary monitor for an
// unknown number and to the screen's origin when there is no monitor list.
std::pair<int32_t, int32_t> monitorOrigin(const StepRun& run, int64_t requested) {
  int64_t target = requested <= 0 ? 1 : requested;
  auto monitors = os::GetMonitors(run.platform.desktop);
  if (!monitors || monitors->empty()) {
    run.log.logf(
        "Warning: Failed to query monitor layout: {}. Using absolute coordinates directly.",
        monitors ? std::string("<nil>") : monitors.error().message());
    return {0, 0};
  }
  for (const auto& m : *monitors) {
    if (m.Index != target) continue;
    run.log.logf("Async Hook: Target Monitor {} found (Resolution: {}x{}, Offset: {},{})", m.Index,
                 m.Width, m.Height, m.X, m.Y);
    return {m.X, m.Y};
  }
  const auto& primary = monitors->front();
  run.log.logf("Async Hook: Monitor {} not found. Falling back to Monitor {} (Offset: {},{})",
               target, primary.Index, primary.X, primary.Y);
  return {primary.X, primary.Y};
}

// Windows that settle late (restoring from maximised, programs that move their own window once
// shown) would undo the first placement; repeating it makes it stick.
void replace(const StepRun& run, const Placement& p) {
  auto& clock = run.platform.clock;
  auto& desktop = run.platform.desktop;
  const auto& lifetime = run.lifetime;
  clock.sleepFor(firstReplacement);
  if (lifetime->done()) return;
  if (place(desktop, p))
    run.log.logf("Async Hook: Re-applied snap (300ms check) for HWND {}", p.window);
  clock.sleepFor(secondReplacement);
  if (lifetime->done()) return;
  if (place(desktop, p))
    run.log.logf("Async Hook: Re-applied snap (1000ms check) for HWND {}", p.window);
}

}  // namespace

void pollAndAlignWindow(const StepRun& run, const Cancellation& cancellation, int64_t pid,
                        const WindowRules& rules) {
  if (pid <= 0)
    run.log.logf("Async Hook: Polling for window by TitleMatch: {}", quote(rules.TitleMatch));
  else
    run.log.logf("Async Hook: Polling for window of PID {} (TitleMatch: {})", pid,
                 quote(rules.TitleMatch));

  os::WindowHandle window = awaitWindow(run, cancellation, pid, rules);
  if (!window) return;

  auto& desktop = run.platform.desktop;
  os::ProcessId owner = desktop.GetWindowThreadProcessId(window);
  if (pid <= 0)
    run.log.logf(
        "Async Hook: Target HWND {} found (Resolved PID: {}). Applying styles and positions.",
        window, owner);
  else
    run.log.logf("Async Hook: Target HWND {} found for PID {}. Applying styles and positions.",
                 window, pid);

  fileOwner(run, owner);
  desktop.ShowWindow(window, os::SW_RESTORE);
  auto [originX, originY] = monitorOrigin(run, rules.Monitor);
  Placement p{window, addWrapping(originX, rules.X), addWrapping(originY, rules.Y), rules.Width,
              rules.Height};

  if (auto placed = place(desktop, p); !placed)
    run.log.logf("Async Hook Error: SetWindowPos failed for HWND {}: {}", window, placed.error());
  else
    run.log.logf("Async Hook Success: Initial snap for HWND {} (X: {}, Y: {}, W: {}, H: {})",
                 window, p.x, p.y, p.width, p.height);

  run.startTask([run, p] { replace(run, p); });
}

void startWindowAlignment(const StepRun& run, int64_t pid, const WindowRules& rules) {
  // The manager's lifetime is the only thing that ends the search early: activation never
  // cancels it, and destroying the manager waits for every task.
  run.startTask([run, pid, rules] { pollAndAlignWindow(run, *run.lifetime, pid, rules); });
}

}  // namespace vh
