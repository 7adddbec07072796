#pragma once
// Windows, monitors and desktop preparation: the primitives each platform provides. The rules
// built on them (monitor ordering, layout capture, window search) are written once above this
// interface.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/error.h"
#include "os/types.h"

namespace vh::os {

inline constexpr int SW_RESTORE = 9;
inline constexpr uint32_t SWP_NOZORDER = 0x0004;
inline constexpr uint32_t SWP_SHOWWINDOW = 0x0040;

// What a window search reads of one top-level window.
struct WindowFacts {
  WindowHandle handle = 0;
  std::string title;  // empty when it cannot be read
  ProcessId pid = 0;  // 0 when unknown
  bool operator==(const WindowFacts&) const = default;
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Calls `visit` for every top-level window, front to back, until it returns false.
  virtual Result<void> EnumWindows(const std::function<bool(WindowHandle)>& visit) = 0;
  virtual bool IsWindowVisible(WindowHandle window) = 0;
  // The title, at most 511 UTF-16 units; empty for a window without one.
  virtual Result<std::string> GetWindowText(WindowHandle window) = 0;
  // The owning process, 0 when unknown.
  virtual ProcessId GetWindowThreadProcessId(WindowHandle window) = 0;
  // The outer rectangle, frame included, in screen coordinates.
  virtual Result<Rect> GetWindowRect(WindowHandle window) = 0;
  // Moves and sizes the window so that its outer rectangle lands where asked.
  virtual Result<void> SetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x,
                                    int32_t y, int32_t width, int32_t height, uint32_t flags) = 0;
  // Show command such as SW_RESTORE; the outcome is not reported.
  virtual void ShowWindow(WindowHandle window, int command) = 0;
  // Platform-specific windows that are never the user's (the desktop, docks and panels).
  virtual bool IsShellWindow(WindowHandle) { return false; }

  // Every top-level window that a placement can bring before the user: shown, minimised or on
  // another virtual desktop, front to back, with title and owner. The default reads them one
  // call at a time; a platform may read them all at once.
  virtual Result<std::vector<WindowFacts>> listPlaceableWindows();

  // A count that grows whenever the desktop notices something a window search or a placement
  // may care about: a window appeared, was shown, renamed or moved. Without notices it stays 0.
  virtual uint64_t windowChanges() { return 0; }
  // Returns as soon as windowChanges() differs from `since` (true), or after `limit` on `clock`
  // (false). Without notices it sleeps the whole limit.
  virtual bool waitForWindowChange(Clock& clock, uint64_t /*since*/,
                                   std::chrono::nanoseconds limit) {
    clock.sleepFor(limit);
    return false;
  }

  virtual Result<std::string> GetProcessExecutablePath(ProcessId pid) = 0;
  // The foreground window, 0 when there is none.
  virtual WindowHandle GetForegroundWindow() = 0;

  // The attached monitors in the system's enumeration order.
  virtual Result<std::vector<RawMonitor>> EnumDisplayMonitors() = 0;
  virtual Result<void> RestoreDefaultDisplaySettings() = 0;

  // Moves target - 1 desktops to the right of the current one; below 2 does nothing.
  virtual Result<void> SwitchVirtualDesktop(int64_t target) = 0;
  // Makes window coordinates physical pixels (per-monitor DPI awareness, version 2).
  virtual Result<void> SetProcessDpiAwarenessContext() = 0;
  // What the user should know when this session does not let a program place every window
  // (a Wayland session), or "" when it does.
  virtual std::string placementLimits() { return {}; }
};

// The monitors ordered primary first, then by ascending left edge (stable), numbered from 1.
Result<std::vector<Monitor>> GetMonitors(Desktop& desktop);

// The user's real application windows with their monitor and monitor-relative geometry.
// `ownExecutableName` is the program's own executable file name in lower case, whose windows
// are left out.
Result<std::vector<CapturedWindow>> GetVisibleWindows(Desktop& desktop,
                                                      std::string_view ownExecutableName);

// One search, front to back, for the window a launch step brought up: with a process id, the
// first placeable titled window of that process (whose title contains the match, when one is
// given); otherwise, or when that fails, the first placeable window whose title contains the
// non-empty match. Matching ignores letter case. 0 when nothing matches.
WindowHandle findWindowHandle(Desktop& desktop, ProcessId pid, std::string_view titleMatch);

// The executable path of the foreground window's process.
Result<std::string> GetActiveWindowExecutablePath(Desktop& desktop);

}  // namespace vh::os
