#pragma once
// The desktop in a GNOME session: GNOME Shell places every window, native or XWayland, through
// the program's own Shell extension on the session bus (os/linux/gnome/shell_extension.h). The
// extension's signals (windows created, shown, renamed, moved, closed; the focus; placements
// told in advance done) drive the window change count and the focus notices, so no wait polls.
// A placement told in advance stays with the extension, which puts the window in place as it
// is first shown.
//
// The Shell disables its extensions while the screen is locked and a Shell restarting loads
// them again: the extension's name goes and comes back, every call meanwhile fails with an
// error that says so, and the placements still waiting are given again once it is back.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "os/desktop.h"
#include "os/linux/kwin/kwin_bus.h"

namespace vh::os {

class GnomeShellDesktop final : public Desktop {
 public:
  // Connects to the extension on the session bus at `busAddress`; an error when it is not there.
  static Result<std::unique_ptr<GnomeShellDesktop>> connect(const std::string& busAddress);
  ~GnomeShellDesktop() override;

  Result<std::vector<ListedWindow>> listWindows(WindowListing listing) override;
  ProcessId windowOwner(WindowHandle window) override;
  Result<Rect> outerRectangle(WindowHandle window) override;
  Result<void> place(WindowHandle window, const Rect& outer) override;
  void restore(WindowHandle window) override;

  // Through the extension's own calls; a workspace the Shell does not have is refused, not
  // added.
  Result<void> moveToVirtualDesktop(WindowHandle window, int64_t number) override;
  Result<void> showOnAllDesktops(WindowHandle window) override;
  Result<void> keepAbove(WindowHandle window) override;
  Result<void> minimise(WindowHandle window) override;
  Result<void> maximise(WindowHandle window) override;

  bool placesInAdvance() override { return true; }
  AdvancePlacement placeInAdvance(const ExpectedWindow& expected, const Rect& outer) override;

  // The Shell's notices arrive in real time, so waits take real time whatever the clock.
  uint64_t windowChanges() override { return changes_.load(); }
  bool waitForWindowChange(Clock& clock, uint64_t since, std::chrono::nanoseconds limit) override;
  void notifyFocusChanges(std::function<void()> onChange) override;

  Result<std::string> executablePath(ProcessId pid) override;
  Result<ProcessLaunch> processLaunch(ProcessId pid) override;
  WindowHandle foregroundWindow() override;
  Result<std::vector<RawMonitor>> monitors() override;
  // The Shell keeps the monitors' modes itself; nothing to put back.
  Result<void> restoreDisplaySettings() override { return {}; }
  Result<void> switchVirtualDesktop(int64_t target) override;
  // The Shell speaks its own layout coordinates on every monitor already.
  Result<void> usePhysicalPixels() override { return {}; }
  std::string placementLimits() override;

  // Moves a window to a workspace (from 0), as a user's shortcut would.
  Result<void> moveToWorkspace(WindowHandle window, int32_t workspace);
  // Gives the window the focus, switching to its workspace.
  Result<void> activate(WindowHandle window);
  // How often the extension's name came back after it was gone.
  uint64_t reconnections() const { return reconnections_.load(); }

 private:
  GnomeShellDesktop() = default;
  void subscribe();
  void countChange();
  void onExtensionOwner(const std::string& owner);
  Result<std::vector<ListedWindow>> readWindows();
  // Calls one of the extension's methods that take a window and answer nothing.
  Result<void> callOnWindow(const char* method, WindowHandle window);

  std::unique_ptr<kwin::KWinBus> bus_;
  std::vector<unsigned> subscriptions_;

  std::atomic<uint64_t> changes_{0};
  std::mutex changeMutex_;
  std::condition_variable changed_;

  std::recursive_mutex focusMutex_;
  std::function<void()> onFocusChange_;

  // Placements told in advance that the extension still holds, by its number for them, so they
  // are given again when the extension comes back.
  struct Pending {
    uint32_t pid;
    std::string title;
    Rect outer;
    std::chrono::steady_clock::time_point told;
  };
  std::mutex placementsMutex_;
  std::map<uint64_t, Pending> placements_;
  std::atomic<bool> extensionGone_{false};
  std::atomic<uint64_t> reconnections_{0};
};

}  // namespace vh::os
