#pragma once
// The desktop in a KDE Plasma session: KWin places every window, native or XWayland, through
// short scripts run over D-Bus (os/linux/kwin/script_runner.h). One script stays loaded for the
// desktop's life and reports windows that appear, change, go and get activated, which drive
// the window change count and the focus notices; a placement told in advance is a script that
// stays loaded until the launched window arrived and was placed.

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "os/desktop.h"
#include "os/linux/kwin/kwin_bus.h"
#include "os/linux/kwin/kwin_reports.h"
#include "os/linux/kwin/script_runner.h"

namespace vh::os {

class KWinDesktop final : public Desktop {
 public:
  // Connects to KWin on the session bus at `busAddress` and starts the watching script; an
  // error when KWin is not there or does not run scripts.
  static Result<std::unique_ptr<KWinDesktop>> connect(const std::string& busAddress);
  ~KWinDesktop() override;

  Result<std::vector<ListedWindow>> listWindows(WindowListing listing) override;
  ProcessId windowOwner(WindowHandle window) override;
  Result<Rect> outerRectangle(WindowHandle window) override;
  Result<void> place(WindowHandle window, const Rect& outer) override;
  void restore(WindowHandle window) override;

  // KWin's own window properties; a desktop beyond the ones KWin has is refused, not added.
  Result<void> moveToVirtualDesktop(WindowHandle window, int64_t number) override;
  Result<void> showOnAllDesktops(WindowHandle window) override;
  Result<void> keepAbove(WindowHandle window) override;
  Result<void> minimise(WindowHandle window) override;
  Result<void> maximise(WindowHandle window) override;

  bool placesInAdvance() override { return true; }
  AdvancePlacement placeInAdvance(const ExpectedWindow& expected, const Rect& outer) override;

  // KWin's notices arrive in real time, so waits take real time whatever the clock.
  uint64_t windowChanges() override { return changes_.load(); }
  bool waitForWindowChange(Clock& clock, uint64_t since, std::chrono::nanoseconds limit) override;
  void notifyFocusChanges(std::function<void()> onChange) override;

  Result<std::string> executablePath(ProcessId pid) override;
  Result<ProcessLaunch> processLaunch(ProcessId pid) override;
  WindowHandle foregroundWindow() override;
  Result<std::vector<RawMonitor>> monitors() override;
  // KWin keeps the outputs' modes itself; nothing to put back.
  Result<void> restoreDisplaySettings() override { return {}; }
  Result<void> switchVirtualDesktop(int64_t target) override;
  // KWin speaks logical coordinates on every output already.
  Result<void> usePhysicalPixels() override { return {}; }
  std::string placementLimits() override {
    return "Windows are placed through KWin (KDE Plasma): native Wayland and X11 (XWayland) "
           "windows alike; hotkeys are KDE global shortcuts.";
  }

  // The bus connection, for the shortcuts registered with the same session.
  kwin::KWinBus& bus() { return *bus_; }

 private:
  KWinDesktop() = default;
  void onStandingReport(const std::string& name, const nlohmann::json& report);
  void countChange();
  WindowHandle handleFor(const std::string& id);
  // KWin's id of a window this desktop handed out, "" when it never did.
  std::string idOf(WindowHandle window);
  Result<std::vector<kwin::ReportedWindow>> readWindows();
  // Runs the arrangement script for one change (kwin::scripts::arrange).
  Result<void> arrange(WindowHandle window, std::string_view change, int64_t desktop = 0);

  std::unique_ptr<kwin::KWinBus> bus_;
  std::unique_ptr<kwin::ScriptRunner> runner_;
  std::string watcher_;

  std::mutex handlesMutex_;
  std::map<std::string, WindowHandle> handles_;
  std::map<WindowHandle, std::string> ids_;
  WindowHandle nextHandle_ = 1;

  std::atomic<uint64_t> changes_{0};
  std::mutex changeMutex_;
  std::condition_variable changed_;

  std::atomic<WindowHandle> active_{0};
  std::recursive_mutex focusMutex_;
  std::function<void()> onFocusChange_;

  // Placement scripts still waiting for their window, by name, with when each was started; one
  // whose window never came is unloaded once it is older than any search waits.
  std::mutex placementsMutex_;
  std::map<std::string, std::chrono::steady_clock::time_point> placements_;
};

}  // namespace vh::os
