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
  Result<void> EnumWindows(const std::function<bool(WindowHandle)>& visit) override;
  bool IsWindowVisible(WindowHandle window) override;
  Result<std::string> GetWindowText(WindowHandle window) override;
  ProcessId GetWindowThreadProcessId(WindowHandle window) override;
  Result<Rect> GetWindowRect(WindowHandle window) override;
  Result<void> SetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y,
                            int32_t width, int32_t height, uint32_t flags) override;
  void ShowWindow(WindowHandle window, int command) override;
  // From the system's notices of shown, renamed and moved top-level windows.
  uint64_t windowChanges() override;
  bool waitForWindowChange(Clock& clock, uint64_t since, std::chrono::nanoseconds limit) override;

  Result<std::string> GetProcessExecutablePath(ProcessId pid) override;
  WindowHandle GetForegroundWindow() override;

  Result<std::vector<RawMonitor>> EnumDisplayMonitors() override;
  Result<void> RestoreDefaultDisplaySettings() override;
  // Presses Win+Ctrl+Right target - 1 times in a hidden PowerShell and waits for it.
  Result<void> SwitchVirtualDesktop(int64_t target) override;
  Result<void> SetProcessDpiAwarenessContext() override;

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
