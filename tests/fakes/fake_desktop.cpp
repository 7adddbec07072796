/*
 * An in-memory desktop for tests. The test sets up windows, monitors, process facts and failures,
 * and each Desktop call either reads them or records itself for later assertions. One mutex guards
 * the state, and the focus and monitor callbacks run under their own mutexes after that lock is
 * released. Scheduled additions and moves take effect when a reading call finds the clock past
 * their time. Each one counts as a window change, as does each successful placement, so waits see
 * changes arrive without another thread.
 */
#include "tests/fakes/fake_desktop.h"

#include <fmt/format.h>

namespace vh::testing {

void FakeDesktop::addWindow(FakeWindow window) {
  std::lock_guard lock(mu_);
  windows_.push_back(std::move(window));
}
void FakeDesktop::useClock(Clock& clock) {
  std::lock_guard lock(mu_);
  clock_ = &clock;
}
// The time counts from the clock's epoch, so 500 ms means the clock reading 500 ms.
void FakeDesktop::addWindowAt(std::chrono::milliseconds when, FakeWindow window) {
  std::lock_guard lock(mu_);
  scheduled_.push_back({Clock::time_point(when), std::move(window), 0, {}});
}
void FakeDesktop::moveWindowAt(std::chrono::milliseconds when, os::WindowHandle window,
                               os::Rect rect) {
  std::lock_guard lock(mu_);
  // A move adds no window; its handle and rectangle are applied once it is due.
  scheduled_.push_back({Clock::time_point(when), std::nullopt, window, rect});
}

// Runs with mu_ held. Without a clock from useClock, nothing scheduled ever takes effect.
void FakeDesktop::applyDueChanges() {
  if (!clock_) return;
  auto now = clock_->now();
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    // Entries that are not yet due stay in place; due entries apply in the order they were
    // scheduled.
    if (it->at > now) {
      ++it;
      continue;
    }
    if (it->added) windows_.push_back(std::move(*it->added));
    for (auto& w : windows_)
      if (w.handle == it->moved) w.rect = it->rect;
    // Every due entry adds one, even a move whose handle matches no window.
    ++changes_;
    // erase returns the next entry, so the loop goes on without skipping one.
    it = scheduled_.erase(it);
  }
}

uint64_t FakeDesktop::windowChanges() {
  std::lock_guard lock(mu_);
  applyDueChanges();
  return changes_;
}

bool FakeDesktop::waitForWindowChange(Clock& clock, uint64_t since,
                                      std::chrono::nanoseconds limit) {
  std::optional<Clock::time_point> next;
  auto now = clock.now();
  {
    std::lock_guard lock(mu_);
    applyDueChanges();
    // A change since `since` ends the wait at once, without sleeping.
    if (changes_ != since) {
      ++noticedWaits_;
      return true;
    }
    // The earliest change scheduled within the limit sets the sleep. With now at 100 ms, a limit
    // of 1 s and entries at 400 ms and 900 ms, it sleeps 300 ms and answers true.
    for (const auto& change : scheduled_)
      if (change.at <= now + limit && (!next || change.at < *next)) next = change.at;
    // Counts the waits that end because of a change, whether seen already or scheduled.
    if (next) ++noticedWaits_;
  }
  // The sleep runs outside the lock. The change it waits for is applied by the next reading call,
  // not here.
  clock.sleepFor(next ? *next - now : limit);
  return next.has_value();
}

int FakeDesktop::noticedWaits() const {
  std::lock_guard lock(mu_);
  return noticedWaits_;
}

void FakeDesktop::setMonitors(std::vector<os::RawMonitor> monitors) {
  {
    std::lock_guard lock(mu_);
    monitors_ = std::move(monitors);
    // A new monitor list clears any failure set by failMonitors.
    monitorError_.reset();
  }
  // The notice runs after mu_ is released, so the callback may call monitors() itself.
  sendMonitorNotice();
}
void FakeDesktop::sendMonitorNotice() {
  std::lock_guard lock(monitorNoticeMu_);
  if (onMonitorChange_) onMonitorChange_();
}
void FakeDesktop::notifyMonitorChanges(std::function<void()> onChange) {
  std::lock_guard lock(monitorNoticeMu_);
  onMonitorChange_ = std::move(onChange);
}
void FakeDesktop::failMonitors(std::string message) {
  std::lock_guard lock(mu_);
  monitorError_ = std::move(message);
}
void FakeDesktop::setProcessPath(os::ProcessId pid, std::string path) {
  std::lock_guard lock(mu_);
  paths_[pid] = std::move(path);
}

void FakeDesktop::setProcessLaunch(os::ProcessId pid, os::ProcessLaunch launch) {
  std::lock_guard lock(mu_);
  launches_[pid] = std::move(launch);
}
void FakeDesktop::setForeground(os::WindowHandle window) {
  {
    std::lock_guard lock(mu_);
    foreground_ = window;
  }
  // As with monitors, the focus callback runs after mu_ is released, so it may read
  // foregroundWindow().
  std::lock_guard lock(focusMu_);
  if (onFocusChange_) onFocusChange_();
}

void FakeDesktop::notifyFocusChanges(std::function<void()> onChange) {
  std::lock_guard lock(focusMu_);
  onFocusChange_ = std::move(onChange);
}
void FakeDesktop::setWindowHost(os::ProcessId pid) {
  std::lock_guard lock(mu_);
  windowHosts_.insert(pid);
}
void FakeDesktop::setOwnPageProcess(os::ProcessId pid) {
  std::lock_guard lock(mu_);
  ownPageProcesses_.insert(pid);
}
void FakeDesktop::failVirtualDesktop(std::string message) {
  std::lock_guard lock(mu_);
  desktopError_ = std::move(message);
}
void FakeDesktop::failDpiAwareness(std::string message) {
  std::lock_guard lock(mu_);
  dpiError_ = std::move(message);
}
void FakeDesktop::failDisplayRestore(std::string message) {
  std::lock_guard lock(mu_);
  restoreError_ = std::move(message);
}

void FakeDesktop::failEnumeration(std::string message) {
  std::lock_guard lock(mu_);
  enumerationError_ = std::move(message);
}
void FakeDesktop::arrangeInAdvance() {
  std::lock_guard lock(mu_);
  arrangesInAdvance_ = true;
}
void FakeDesktop::setPlacementLimits(std::string text) {
  std::lock_guard lock(mu_);
  placementLimits_ = std::move(text);
}
void FakeDesktop::offerPlacementExtension(std::optional<std::string> refusal) {
  std::lock_guard lock(mu_);
  offersExtension_ = true;
  extensionRefusal_ = std::move(refusal);
}

std::vector<Placement> FakeDesktop::placements() const {
  std::lock_guard lock(mu_);
  return placements_;
}
std::vector<os::WindowHandle> FakeDesktop::restoredWindows() const {
  std::lock_guard lock(mu_);
  return restoredWindows_;
}
std::vector<std::string> FakeDesktop::arrangements() const {
  std::lock_guard lock(mu_);
  return arrangements_;
}
void FakeDesktop::refuseArrangements() {
  std::lock_guard lock(mu_);
  refusesArrangements_ = true;
}
std::vector<AdvanceCall> FakeDesktop::advanceCalls() const {
  std::lock_guard lock(mu_);
  return advanceCalls_;
}
std::vector<int64_t> FakeDesktop::desktopSwitches() const {
  std::lock_guard lock(mu_);
  return switches_;
}
int FakeDesktop::displayRestores() const {
  std::lock_guard lock(mu_);
  return restores_;
}
int FakeDesktop::enumerations() const {
  std::lock_guard lock(mu_);
  return enumerations_;
}
int FakeDesktop::extensionEnables() const {
  std::lock_guard lock(mu_);
  return extensionEnables_;
}

// Runs with mu_ held. A window with appearsAfterEnumerations 2 is found only after two listings
// have run.
const FakeWindow* FakeDesktop::find(os::WindowHandle window) const {
  for (const auto& w : windows_)
    if (w.handle == window && enumerations_ >= w.appearsAfterEnumerations) return &w;
  return nullptr;
}

Result<std::vector<os::ListedWindow>> FakeDesktop::listWindows(os::WindowListing listing) {
  std::lock_guard lock(mu_);
  applyDueChanges();
  if (enumerationError_) return fail(*enumerationError_);
  std::vector<os::ListedWindow> listed;
  for (const auto& w : windows_) {
    // That window appears from the third listing on, since the count starts below its threshold.
    if (enumerations_ < w.appearsAfterEnumerations) continue;
    // Other listings omit windows hidden by the system and report the rest as shown, with no
    // rectangle.
    if (listing == os::WindowListing::complete)
      listed.push_back({w.handle, w.title, w.pid, w.state, w.shellWindow, w.rect, w.maximised,
                        w.desktop, w.allDesktops, w.keptAbove, w.normal});
    else if (w.state != os::WindowState::hiddenBySystem)
      listed.push_back({w.handle, w.title, w.pid, os::WindowState::shown, false, {}});
  }
  // The count rises even for an empty listing, but a failed listing is not counted.
  ++enumerations_;
  return listed;
}

os::ProcessId FakeDesktop::windowOwner(os::WindowHandle window) {
  std::lock_guard lock(mu_);
  auto* w = find(window);
  // An unknown or not yet listed window gives owner 0.
  return w ? w->pid : 0;
}

Result<os::Rect> FakeDesktop::outerRectangle(os::WindowHandle window) {
  std::lock_guard lock(mu_);
  applyDueChanges();
  auto* w = find(window);
  if (!w) return fail("invalid window handle");
  return w->rect;
}

Result<void> FakeDesktop::place(os::WindowHandle window, const os::Rect& outer) {
  std::lock_guard lock(mu_);
  // Every attempt is recorded, including attempts for unknown or failing windows.
  placements_.push_back({window, outer.Left, outer.Top, outer.width(), outer.height()});
  for (auto& w : windows_) {
    if (w.handle != window) continue;
    if (w.placementFails) return fail("invalid window handle");
    w.rect = outer;
    ++changes_;  // the window manager's notice of the move
    return {};
  }
  return fail("invalid window handle");
}

void FakeDesktop::restore(os::WindowHandle window) {
  std::lock_guard lock(mu_);
  restoredWindows_.push_back(window);
}

Result<void> FakeDesktop::arrange(os::WindowHandle window, std::string what) {
  std::lock_guard lock(mu_);
  // Recorded as the handle and then the request, so window 42 with "above" gives "42 above".
  arrangements_.push_back(fmt::format("{} {}", window, what));
  // Refused arrangements are still recorded before the refusal.
  if (refusesArrangements_) return os::notSupportedHere();
  return {};
}
Result<void> FakeDesktop::moveToVirtualDesktop(os::WindowHandle window, int64_t number) {
  // Desktop 3 is recorded as "<handle> desktop 3".
  return arrange(window, fmt::format("desktop {}", number));
}
Result<void> FakeDesktop::showOnAllDesktops(os::WindowHandle window) {
  return arrange(window, "all desktops");
}
Result<void> FakeDesktop::keepAbove(os::WindowHandle window) {
  return arrange(window, "above");
}
Result<void> FakeDesktop::minimise(os::WindowHandle window) {
  return arrange(window, "minimised");
}
Result<void> FakeDesktop::maximise(os::WindowHandle window) {
  return arrange(window, "maximised");
}

os::AdvancePlacement FakeDesktop::placeInAdvance(const os::ExpectedWindow& window,
                                                 const os::Rect& outer) {
  std::lock_guard lock(mu_);
  // Records the listing count at the time of the call together with the window and rectangle.
  advanceCalls_.push_back({window, outer, enumerations_});
  return arrangesInAdvance_ ? os::AdvancePlacement::arranged : os::AdvancePlacement::unsupported;
}

bool FakeDesktop::hostsOtherWindows(os::ProcessId pid) {
  std::lock_guard lock(mu_);
  return windowHosts_.contains(pid);
}
bool FakeDesktop::showsOwnPage(os::ProcessId pid) {
  std::lock_guard lock(mu_);
  return ownPageProcesses_.contains(pid);
}

Result<std::string> FakeDesktop::executablePath(os::ProcessId pid) {
  std::lock_guard lock(mu_);
  auto it = paths_.find(pid);
  // A process with no path set fails with the system's access-denied text.
  if (it == paths_.end()) return fail("Access is denied.");
  return it->second;
}

Result<os::ProcessLaunch> FakeDesktop::processLaunch(os::ProcessId pid) {
  std::lock_guard lock(mu_);
  auto it = launches_.find(pid);
  if (it == launches_.end()) return fail("Access is denied.");
  return it->second;
}

os::WindowHandle FakeDesktop::foregroundWindow() {
  std::lock_guard lock(mu_);
  return foreground_;
}

Result<std::vector<os::RawMonitor>> FakeDesktop::monitors() {
  std::lock_guard lock(mu_);
  if (monitorError_) return fail(*monitorError_);
  return monitors_;
}

Result<void> FakeDesktop::restoreDisplaySettings() {
  std::lock_guard lock(mu_);
  // The count rises before the set failure is returned, so failing restores are counted too.
  ++restores_;
  if (restoreError_) return fail(*restoreError_);
  return {};
}

Result<void> FakeDesktop::switchVirtualDesktop(int64_t target) {
  std::lock_guard lock(mu_);
  // The target is recorded even when the switch then fails.
  switches_.push_back(target);
  if (desktopError_) return fail(*desktopError_);
  return {};
}

Result<void> FakeDesktop::usePhysicalPixels() {
  std::lock_guard lock(mu_);
  if (dpiError_) return fail(*dpiError_);
  return {};
}

std::string FakeDesktop::placementLimits() {
  std::lock_guard lock(mu_);
  return placementLimits_;
}

bool FakeDesktop::offersPlacementExtension() {
  std::lock_guard lock(mu_);
  return offersExtension_;
}

Result<void> FakeDesktop::enablePlacementExtension() {
  std::lock_guard lock(mu_);
  // Without an offer, the base Desktop's answer is returned and nothing is counted.
  if (!offersExtension_) return Desktop::enablePlacementExtension();
  // The enable is counted even when it is then refused.
  ++extensionEnables_;
  if (extensionRefusal_) return fail(*extensionRefusal_);
  return {};
}

}  // namespace vh::testing
