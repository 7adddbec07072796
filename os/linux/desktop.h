#pragma once
// The desktop on X11 with an EWMH window manager: windows, monitors (RandR 1.5), foreground,
// virtual desktops. Every call uses the calling thread's own connection, so the object may be
// used from any thread.

#include <X11/Xlib.h>

#include <string>

#include "os/desktop.h"

namespace vh::os {

class LinuxDesktop final : public Desktop {
 public:
  // `displayName` empty: $DISPLAY.
  explicit LinuxDesktop(std::string displayName = {});

  Result<void> EnumWindows(const std::function<bool(WindowHandle)>& visit) override;
  bool IsWindowVisible(WindowHandle window) override;
  Result<std::string> GetWindowText(WindowHandle window) override;
  ProcessId GetWindowThreadProcessId(WindowHandle window) override;
  Result<Rect> GetWindowRect(WindowHandle window) override;
  Result<void> SetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y,
                            int32_t width, int32_t height, uint32_t flags) override;
  void ShowWindow(WindowHandle window, int command) override;
  bool IsShellWindow(WindowHandle window) override;

  Result<std::string> GetProcessExecutablePath(ProcessId pid) override;
  WindowHandle GetForegroundWindow() override;

  Result<std::vector<RawMonitor>> EnumDisplayMonitors() override;
  Result<void> RestoreDefaultDisplaySettings() override;
  Result<void> SwitchVirtualDesktop(int64_t target) override;
  Result<void> SetProcessDpiAwarenessContext() override;
  std::string placementLimits() override;

 private:
  // The calling thread's connection, or null when the server cannot be reached.
  Display* display();

  std::string displayName_;
};

}  // namespace vh::os
