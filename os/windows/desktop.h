#pragma once
// The desktop on Win32: top-level windows (user32), monitors, the display mode, the virtual
// desktop switch and DPI awareness. Its only state is the window change hook, started by the
// first question about changes; every call may come from any thread.

#include <memory>
#include <mutex>
#include <string>

#include "os/desktop.h"
#include "os/windows/processes.h"
#include "os/windows/window_change_hook.h"

namespace vh::os {

class WindowsDesktop final : public Desktop {
 public:
  // Top-level windows in the order of EnumWindows. Shown, minimised (IsIconic) or hidden
  // (not IsWindowVisible); the title of a hidden window is not read, since reading it may send a
  // message to a thread that does not answer.
  Result<std::vector<ListedWindow>> listWindows(WindowListing listing) override;
  ProcessId windowOwner(WindowHandle window) override;
  // GetWindowRect.
  Result<Rect> outerRectangle(WindowHandle window) override;
  // SetWindowPos with SWP_NOZORDER | SWP_SHOWWINDOW.
  Result<void> place(WindowHandle window, const Rect& outer) override;
  // ShowWindow(SW_RESTORE).
  void restore(WindowHandle window) override;
  // From the system's notices of shown, renamed and moved top-level windows.
  uint64_t windowChanges() override;
  bool waitForWindowChange(Clock& clock, uint64_t since, std::chrono::nanoseconds limit) override;

  // QueryFullProcessImageNameW.
  Result<std::string> executablePath(ProcessId pid) override;
  WindowHandle foregroundWindow() override;

  // EnumDisplayMonitors with GetMonitorInfoW.
  Result<std::vector<RawMonitor>> monitors() override;
  // ChangeDisplaySettingsExW without a mode.
  Result<void> restoreDisplaySettings() override;
  // Presses Win+Ctrl+Right target - 1 times in a hidden PowerShell and waits for it.
  Result<void> switchVirtualDesktop(int64_t target) override;
  // SetProcessDpiAwarenessContext(per-monitor aware, version 2), where Windows has it.
  Result<void> usePhysicalPixels() override;

 private:
  win::WindowChangeHook& hook();

  // Starts PowerShell for the desktop switch.
  WindowsProcesses processes_;
  std::once_flag hookStarted_;
  std::unique_ptr<win::WindowChangeHook> hook_;
};

namespace win {
// The PowerShell text that presses the desktop-switch chord: Win and Ctrl held, Right pressed
// and released target - 1 times with 150 ms after each press.
std::string desktopSwitchScript(int64_t target);
}  // namespace win

}  // namespace vh::os
