#pragma once
// The desktop on X11 with an EWMH window manager: windows, monitors (RandR 1.5), foreground,
// virtual desktops. Every call uses the calling thread's own connection, so the object may be
// used from any thread.

#include <X11/Xlib.h>

#include <atomic>
#include <functional>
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

// What the session does not let the X11 desktop place (XWayland in a Wayland session), and
// what can be turned on so that the session's compositor places every window.
struct SessionLimits {
  // The start line (placementLimits); "" when the desktop places every window.
  std::string notice;
  // Turns on the compositor's missing piece (GNOME Shell's extension for the program); empty
  // when there is none to turn on.
  std::function<Result<void>()> enableExtension;
};

class LinuxDesktop final : public Desktop {
 public:
  // `displayName` empty: $DISPLAY. `placeBeforeMapping` false: launched windows are found and
  // placed once shown, as before (the benchmarks compare both).
  explicit LinuxDesktop(std::string displayName = {}, SessionLimits limits = {},
                        bool placeBeforeMapping = true);
  ~LinuxDesktop() override;

  // Every window the window manager manages, front to back. The placeable listing comes from
  // what the window change listener keeps (one round trip on a still desktop); the complete one
  // adds the states, types and rectangles of all windows in one more.
  Result<std::vector<ListedWindow>> listWindows(WindowListing listing) override;
  ProcessId windowOwner(WindowHandle window) override;
  Result<Rect> outerRectangle(WindowHandle window) override;
  Result<void> place(WindowHandle window, const Rect& outer) override;
  void restore(WindowHandle window) override;
  // What a rule asks beyond the rectangle, asked of the window manager as a pager asks it; each
  // returns once the window's properties show it done (bounded), and answers an error when the
  // window manager does not announce the hint or leaves the request undone
  // (desktop_arrangement.cpp).
  Result<void> moveToVirtualDesktop(WindowHandle window, int64_t number) override;
  Result<void> showOnAllDesktops(WindowHandle window) override;
  Result<void> keepAbove(WindowHandle window) override;
  Result<void> minimise(WindowHandle window) override;
  Result<void> maximise(WindowHandle window) override;
  // The launched program's top-level window is placed between its creation and its mapping, so
  // the window manager maps it in place (placement_before_mapping.h); by process id only. The
  // answer stays `unsupported`: a program that maps its window as it makes it can win the race,
  // so the search still places the window it finds (for a window placed in time, a request to
  // stay where it stands).
  bool placesInAdvance() override { return placesBeforeMapping_; }
  AdvancePlacement placeInAdvance(const ExpectedWindow& window, const Rect& outer) override;
  // The notices come from the window manager in real time, so waits take real time whatever
  // the clock.
  uint64_t windowChanges() override;
  bool waitForWindowChange(Clock& clock, uint64_t since, std::chrono::nanoseconds limit) override;

  // From RandR's notices, heard by the window change listener's thread.
  void notifyMonitorChanges(std::function<void()> onChange) override;

  Result<std::string> executablePath(ProcessId pid) override;
  Result<ProcessLaunch> processLaunch(ProcessId pid) override;
  WindowHandle foregroundWindow() override;

  Result<std::vector<RawMonitor>> monitors() override;
  Result<void> restoreDisplaySettings() override;
  Result<void> switchVirtualDesktop(int64_t target) override;
  Result<void> usePhysicalPixels() override;
  std::string placementLimits() override { return limits_.notice; }
  bool offersPlacementExtension() override { return bool(limits_.enableExtension); }
  Result<void> enablePlacementExtension() override;

 private:
  // The calling thread's connection, or null when the server cannot be reached.
  Display* display();
  Result<std::vector<ListedWindow>> listPlaceableWindows();
  Result<std::vector<ListedWindow>> listEveryWindow();
  // Started at the first wait or count and kept for the object's life; null without a server.
  x11::WindowChangeListener* listener();
  // The frame of a window about to be placed; for a window the window manager is still framing,
  // once it has one (bounded). An error when the window is gone.
  Result<x11::FrameExtents> awaitFrame(Display* d, Window window);

  std::string displayName_;
  SessionLimits limits_;
  bool placesBeforeMapping_;
  std::once_flag listenerStarted_;
  std::unique_ptr<x11::WindowChangeListener> listener_;
  // The listener once started, for calls that use it only when it is there.
  std::atomic<x11::WindowChangeListener*> startedListener_{nullptr};
};

}  // namespace vh::os
