#pragma once
// A scripted desktop: windows that appear after a number of listings or at a time on the clock
// (with a notice that ends a wait for window changes), windows that move themselves, monitors,
// placement told in advance when asked to take it, the session's placement limits with an
// extension to turn on, and a record of every placement and preparation call.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "os/desktop.h"

namespace vh::testing {

struct FakeWindow {
  os::WindowHandle handle = 0;
  std::string title;
  os::ProcessId pid = 0;
  os::Rect rect{0, 0, 800, 600};
  os::WindowState state = os::WindowState::shown;
  bool shellWindow = false;
  // The window exists from this listing on (0: from the start).
  int appearsAfterEnumerations = 0;
  // Placing it fails (the window closed).
  bool placementFails = false;
  // What a complete listing reads besides (os::ListedWindow).
  bool maximised = false;
  int64_t desktop = 0;
  bool allDesktops = false;
  bool keptAbove = false;
  os::Rect normal{};
};

struct Placement {
  os::WindowHandle window;
  int32_t x, y, width, height;
};

// A placement told in advance, with the number of listings made before it.
struct AdvanceCall {
  os::ExpectedWindow window;
  os::Rect outer;
  int enumerationsBefore = 0;
};

class FakeDesktop final : public os::Desktop {
 public:
  // Scripting.
  void addWindow(FakeWindow window);
  // Changes at a time on `clock` (counted from its zero), each with a notice; a wait for window
  // changes that spans one moves the clock to it and returns at once.
  void useClock(Clock& clock);
  void addWindowAt(std::chrono::milliseconds when, FakeWindow window);
  void moveWindowAt(std::chrono::milliseconds when, os::WindowHandle window, os::Rect rect);
  // With a notice to the monitor callback, when one is registered.
  void setMonitors(std::vector<os::RawMonitor> monitors);
  // A monitor notice alone, as a desktop sends several for one change.
  void sendMonitorNotice();
  void failMonitors(std::string message);
  void setProcessPath(os::ProcessId pid, std::string path);
  // Without one, processLaunch fails as for another user's process.
  void setProcessLaunch(os::ProcessId pid, os::ProcessLaunch launch);
  // With a notice to the focus callback, when one is registered.
  void setForeground(os::WindowHandle window);
  // A process that hosts other programs' windows (the shell, a frame host).
  void setWindowHost(os::ProcessId pid);
  // A process that shows the program's own page.
  void setOwnPageProcess(os::ProcessId pid);
  void failVirtualDesktop(std::string message);
  void failDpiAwareness(std::string message);
  void failDisplayRestore(std::string message);
  void failEnumeration(std::string message);
  // Answers placements told in advance as a compositor would: arranged.
  void arrangeInAdvance();
  // The start line placementLimits gives.
  void setPlacementLimits(std::string text);
  // Offers to turn on the session's missing extension; enabling it fails with `refusal` when
  // one is given.
  void offerPlacementExtension(std::optional<std::string> refusal = std::nullopt);

  // Answers every arrangement (desktop, on top, state) as a desktop without the means does.
  void refuseArrangements();

  // Observations.
  std::vector<Placement> placements() const;
  // Arrangements asked, in order, as "<handle> <what>" ("7 desktop 2", "7 maximised").
  std::vector<std::string> arrangements() const;
  std::vector<os::WindowHandle> restoredWindows() const;
  std::vector<AdvanceCall> advanceCalls() const;
  std::vector<int64_t> desktopSwitches() const;
  int displayRestores() const;
  // Listings made.
  int enumerations() const;
  // Waits for window changes that ended early because of a notice.
  int noticedWaits() const;
  // Calls that asked an offered extension to be enabled.
  int extensionEnables() const;

  // os::Desktop
  Result<std::vector<os::ListedWindow>> listWindows(os::WindowListing listing) override;
  os::ProcessId windowOwner(os::WindowHandle window) override;
  Result<os::Rect> outerRectangle(os::WindowHandle window) override;
  Result<void> place(os::WindowHandle window, const os::Rect& outer) override;
  void restore(os::WindowHandle window) override;
  Result<void> moveToVirtualDesktop(os::WindowHandle window, int64_t number) override;
  Result<void> showOnAllDesktops(os::WindowHandle window) override;
  Result<void> keepAbove(os::WindowHandle window) override;
  Result<void> minimise(os::WindowHandle window) override;
  Result<void> maximise(os::WindowHandle window) override;
  // Takes every placement told in advance, so the engine's calls are recorded.
  bool placesInAdvance() override { return true; }
  os::AdvancePlacement placeInAdvance(const os::ExpectedWindow& window,
                                      const os::Rect& outer) override;
  uint64_t windowChanges() override;
  bool waitForWindowChange(Clock& clock, uint64_t since, std::chrono::nanoseconds limit) override;
  void notifyFocusChanges(std::function<void()> onChange) override;
  void notifyMonitorChanges(std::function<void()> onChange) override;
  bool hostsOtherWindows(os::ProcessId pid) override;
  bool showsOwnPage(os::ProcessId pid) override;
  Result<std::string> executablePath(os::ProcessId pid) override;
  Result<os::ProcessLaunch> processLaunch(os::ProcessId pid) override;
  os::WindowHandle foregroundWindow() override;
  Result<std::vector<os::RawMonitor>> monitors() override;
  Result<void> restoreDisplaySettings() override;
  Result<void> switchVirtualDesktop(int64_t target) override;
  Result<void> usePhysicalPixels() override;
  std::string placementLimits() override;
  bool offersPlacementExtension() override;
  Result<void> enablePlacementExtension() override;

 private:
  const FakeWindow* find(os::WindowHandle window) const;
  Result<void> arrange(os::WindowHandle window, std::string what);
  struct ScheduledChange {
    Clock::time_point at;
    std::optional<FakeWindow> added;
    os::WindowHandle moved = 0;
    os::Rect rect;
  };
  // Applies the scheduled changes that are due; mu_ held.
  void applyDueChanges();

  mutable std::mutex mu_;
  std::vector<FakeWindow> windows_;
  std::vector<os::RawMonitor> monitors_{{0, 0, 1920, 1080, true}};
  std::optional<std::string> monitorError_, desktopError_, dpiError_, restoreError_,
      enumerationError_;
  std::map<os::ProcessId, std::string> paths_;
  std::map<os::ProcessId, os::ProcessLaunch> launches_;
  os::WindowHandle foreground_ = 0;
  // Called outside mu_, under its own lock, so a replacement waits for a running notice.
  std::mutex focusMu_;
  std::function<void()> onFocusChange_;
  std::mutex monitorNoticeMu_;  // as focusMu_
  std::function<void()> onMonitorChange_;
  std::set<os::ProcessId> windowHosts_, ownPageProcesses_;
  std::vector<Placement> placements_;
  std::vector<os::WindowHandle> restoredWindows_;
  std::vector<std::string> arrangements_;
  bool refusesArrangements_ = false;
  std::vector<AdvanceCall> advanceCalls_;
  bool arrangesInAdvance_ = false;
  std::vector<int64_t> switches_;
  int restores_ = 0;
  int enumerations_ = 0;
  Clock* clock_ = nullptr;
  std::vector<ScheduledChange> scheduled_;
  uint64_t changes_ = 0;
  int noticedWaits_ = 0;
  std::string placementLimits_;
  bool offersExtension_ = false;
  std::optional<std::string> extensionRefusal_;
  int extensionEnables_ = 0;
};

}  // namespace vh::testing
