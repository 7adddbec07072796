#pragma once
// The desktop on X11 with an EWMH window manager: windows, monitors (RandR 1.5), foreground,
// virtual desktops. Every call uses the calling thread's own connection, so the object may be
// used from any thread.

#include <X11/Xlib.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "os/desktop.h"

namespace vh::os {

namespace x11 {
class WindowChangeListener;
struct FrameExtents;
}  // namespace x11

class LinuxDesktop final : public Desktop {
 public:
  // `displayName` empty: $DISPLAY.
  explicit LinuxDesktop(std::string displayName = {});
  ~LinuxDesktop() override;

  Result<void> EnumWindows(const std::function<bool(WindowHandle)>& visit) override;
  bool IsWindowVisible(WindowHandle window) override;
  Result<std::string> GetWindowText(WindowHandle window) override;
  ProcessId GetWindowThreadProcessId(WindowHandle window) override;
  Result<Rect> GetWindowRect(WindowHandle window) override;
  Result<void> SetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y,
                            int32_t width, int32_t height, uint32_t flags) override;
  void ShowWindow(WindowHandle window, int command) override;
  bool IsShellWindow(WindowHandle window) override;
  Result<std::vector<WindowFacts>> listPlaceableWindows() override;
  // The notices come from the window manager in real time, so waits take real time whatever
  // the clock.
  uint64_t windowChanges() override;
  bool waitForWindowChange(Clock& clock, uint64_t since, std::chrono::nanoseconds limit) override;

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
  // Started at the first wait or count and kept for the object's life; null without a server.
  x11::WindowChangeListener* listener();
  // The frame of a window about to be placed; for a window the window manager is still framing,
  // once it has one (bounded). An error when the window is gone.
  Result<x11::FrameExtents> awaitFrame(Display* d, Window window);

  std::string displayName_;
  std::once_flag listenerStarted_;
  std::unique_ptr<x11::WindowChangeListener> listener_;
  // The listener once started, for calls that use it only when it is there.
  std::atomic<x11::WindowChangeListener*> startedListener_{nullptr};
};

}  // namespace vh::os
