/*
 * Puts the Desktop interface on KWin by running scripts through a ScriptRunner on a bus connection
 * of its own. connect checks that KWin holds its bus name and starts the standing watch script.
 * Reports from the watch and from placement scripts reach onStandingReport on the bus thread,
 * where they bump the change count, set the active window or retire a finished placement. Queries
 * and actions run a script, wait for its report and parse it with the kwin readers. KWin's string
 * ids become numeric handles only in handleFor, and idOf maps them back.
 */
#include "os/linux/kwin/kwin_desktop.h"

#include "base/text.h"
#include "os/linux/kwin/kwin_scripts.h"
#include "os/linux/procfs/executable_path.h"
#include "os/linux/procfs/process_launch.h"

namespace vh::os {

namespace {

using namespace std::chrono_literals;
namespace scripts = kwin::scripts;

// How long a script may take to report: KWin answers in milliseconds, a busy one in tenths.
constexpr auto reportLimit = 3000ms;
// Longer than any window search waits for its window.
constexpr auto placementLife = 120s;

nlohmann::json frameData(const Rect& outer) {
  return {
      {"x", outer.Left}, {"y", outer.Top}, {"width", outer.width()}, {"height", outer.height()}};
}

}  // namespace

Result<std::unique_ptr<KWinDesktop>> KWinDesktop::connect(const std::string& busAddress) {
  auto bus = kwin::KWinBus::connect(busAddress);
  if (!bus) return std::unexpected(bus.error());
  if (!(*bus)->nameHasOwner(kwin::kwinService)) return fail("KWin is not on the session bus");
  std::unique_ptr<KWinDesktop> desktop(new KWinDesktop());
  desktop->bus_ = std::move(*bus);
  // The runner callback keeps a raw pointer, which stays valid because the destructor resets the
  // runner, unloading its scripts, before the desktop's other members go.
  KWinDesktop* self = desktop.get();
  desktop->runner_ = std::make_unique<kwin::ScriptRunner>(
      *desktop->bus_, [self](const std::string& name, const nlohmann::json& report) {
        self->onStandingReport(name, report);
      });
  auto watcher =
      desktop->runner_->start(scripts::watchWindows, nlohmann::json::object(), reportLimit);
  // Returning the error here destroys the half-built desktop, and the runner and bus go with it.
  if (!watcher) return failWrap("KWin did not start the window watch", watcher.error());
  desktop->watcher_ = *watcher;
  return desktop;
}

KWinDesktop::~KWinDesktop() {
  // Cleared first, so a report that arrives during teardown calls no callback.
  notifyFocusChanges(nullptr);
  // The runner unloads the watch and every placement still waiting.
  runner_.reset();
}

void KWinDesktop::countChange() {
  {
    // Incremented under the mutex that waiters hold, so a waiter that has just checked the count
    // cannot miss the notify that follows.
    std::lock_guard lock(changeMutex_);
    changes_.fetch_add(1);
  }
  changed_.notify_all();
}

// Runs on the bus thread. A report with an event string comes from the watch: "activated" sets the
// active handle, or 0 when there is no id, and calls the focus callback under its lock, while any
// other event counts one window change. A report with "placed" ends that placement by its script
// name.
void KWinDesktop::onStandingReport(const std::string& name, const nlohmann::json& report) {
  auto event = report.find("event");
  if (event != report.end() && event->is_string()) {
    auto id = report.find("id");
    std::string windowId = id != report.end() && id->is_string() ? id->get<std::string>() : "";
    if (*event == "activated") {
      active_.store(windowId.empty() ? 0 : handleFor(windowId));
      std::lock_guard lock(focusMutex_);
      if (onFocusChange_) onFocusChange_();
      return;
    }
    countChange();
    return;
  }
  auto placed = report.find("placed");
  if (placed != report.end() && placed->is_string()) {
    // Gives the placed window a handle now, so later listings and idOf agree on it.
    handleFor(placed->get<std::string>());
    {
      std::lock_guard lock(placementsMutex_);
      placements_.erase(name);
    }
    // Unloaded without waiting: this runs on the bus's own thread.
    runner_->stop(name, false);
    countChange();
  }
}

WindowHandle KWinDesktop::handleFor(const std::string& id) {
  std::lock_guard lock(handlesMutex_);
  // Handles count up from 1 and are never reused, which leaves 0 for "no window": the ids "a",
  // "b", "a" give 1, 2 and then 1 again.
  auto [entry, added] = handles_.try_emplace(id, nextHandle_);
  if (added) ids_[nextHandle_++] = id;
  return entry->second;
}

std::string KWinDesktop::idOf(WindowHandle window) {
  std::lock_guard lock(handlesMutex_);
  auto found = ids_.find(window);
  return found == ids_.end() ? std::string() : found->second;
}

Result<std::vector<kwin::ReportedWindow>> KWinDesktop::readWindows() {
  auto report = runner_->run(scripts::listWindows, nlohmann::json::object(), reportLimit);
  if (!report) return failWrap("cannot list KWin's windows", report.error());
  auto listing = kwin::readWindowListing(*report);
  if (!listing) return std::unexpected(listing.error());
  // Every listing gives each reported id a handle, so a window first seen here can then be
  // addressed by its handle.
  for (auto& reported : listing->windows) reported.window.handle = handleFor(reported.id);
  return std::move(listing->windows);
}

Result<std::vector<ListedWindow>> KWinDesktop::listWindows(WindowListing listing) {
  auto windows = readWindows();
  if (!windows) return std::unexpected(windows.error());
  std::vector<ListedWindow> listed;
  for (auto& reported : *windows) {
    if (listing == WindowListing::complete) {
      listed.push_back(std::move(reported.window));
    } else if (!reported.hidden) {
      ListedWindow placeable;
      placeable.handle = reported.window.handle;
      placeable.title = std::move(reported.window.title);
      placeable.pid = reported.window.pid;
      listed.push_back(std::move(placeable));
    }
  }
  return listed;
}

ProcessId KWinDesktop::windowOwner(WindowHandle window) {
  auto windows = readWindows();
  // A failed listing and an unknown window both give 0.
  if (!windows) return 0;
  for (const auto& reported : *windows)
    if (reported.window.handle == window) return reported.window.pid;
  return 0;
}

Result<Rect> KWinDesktop::outerRectangle(WindowHandle window) {
  auto windows = readWindows();
  if (!windows) return std::unexpected(windows.error());
  for (const auto& reported : *windows)
    if (reported.window.handle == window) return reported.window.outer;
  return fail("KWin has no such window");
}

// Only handles this desktop issued can be placed; the report is checked for a refusal or a placed
// frame, and the frame read from it is then discarded.
Result<void> KWinDesktop::place(WindowHandle window, const Rect& outer) {
  std::string id = idOf(window);
  if (id.empty()) return fail("KWin has no such window");
  auto data = frameData(outer);
  data["id"] = id;
  auto report = runner_->run(scripts::place, data, reportLimit);
  if (!report) return failWrap("KWin did not place the window", report.error());
  auto placed = kwin::readPlacement(*report);
  if (!placed) return std::unexpected(placed.error());
  return {};
}

void KWinDesktop::restore(WindowHandle window) {
  std::string id = idOf(window);
  // An unknown handle and a failed restore are both ignored without a word.
  if (id.empty()) return;
  (void)runner_->run(scripts::restore, {{"id", id}}, reportLimit);
}

Result<void> KWinDesktop::arrange(WindowHandle window, std::string_view change, int64_t desktop) {
  std::string id = idOf(window);
  if (id.empty()) return fail("KWin has no such window");
  nlohmann::json data{{"id", id}, {"change", change}, {"desktop", desktop}};
  auto report = runner_->run(scripts::arrange, data, reportLimit);
  if (!report) return failWrap("KWin did not run the change", report.error());
  return kwin::readArrangement(*report);
}

Result<void> KWinDesktop::moveToVirtualDesktop(WindowHandle window, int64_t number) {
  // Desktops count from 1, so 0 and below are refused before KWin is asked.
  if (number < 1) return failf("there is no virtual desktop {}", number);
  return arrange(window, "desktop", number);
}

Result<void> KWinDesktop::showOnAllDesktops(WindowHandle window) {
  return arrange(window, "allDesktops");
}

Result<void> KWinDesktop::keepAbove(WindowHandle window) {
  return arrange(window, "keepAbove");
}

Result<void> KWinDesktop::minimise(WindowHandle window) {
  return arrange(window, "minimise");
}

Result<void> KWinDesktop::maximise(WindowHandle window) {
  return arrange(window, "maximise");
}

AdvancePlacement KWinDesktop::placeInAdvance(const ExpectedWindow& expected, const Rect& outer) {
  // With neither a pid nor a title to match, there is nothing to recognise the window by.
  if (expected.pid == 0 && expected.titleMatch.empty()) return AdvancePlacement::unsupported;
  std::vector<std::string> expired;
  {
    std::lock_guard lock(placementsMutex_);
    auto now = std::chrono::steady_clock::now();
    // Prunes placements older than placementLife under the lock; their scripts are stopped only
    // after the lock is released.
    for (auto entry = placements_.begin(); entry != placements_.end();) {
      if (now - entry->second < placementLife) {
        ++entry;
        continue;
      }
      expired.push_back(entry->first);
      entry = placements_.erase(entry);
    }
  }
  for (const auto& name : expired) runner_->stop(name);

  auto data = frameData(outer);
  data["pid"] = expected.pid;
  // Lower-cased here, so the script gets the match text in that form.
  data["title"] = toLower(expected.titleMatch);
  auto name = runner_->start(scripts::placeOnArrival, data, reportLimit);
  if (!name) return AdvancePlacement::unsupported;
  std::lock_guard lock(placementsMutex_);
  // Its start time lets a later call unload it once it outlives placementLife.
  placements_.emplace(*name, std::chrono::steady_clock::now());
  return AdvancePlacement::arranged;
}

// The Clock is not used because waits run on real time. Returns true once the count differs from
// `since`, and false if `limit` passes first.
bool KWinDesktop::waitForWindowChange(Clock&, uint64_t since, std::chrono::nanoseconds limit) {
  std::unique_lock lock(changeMutex_);
  return changed_.wait_for(lock, limit, [&] { return changes_.load() != since; });
}

void KWinDesktop::notifyFocusChanges(std::function<void()> onChange) {
  std::lock_guard lock(focusMutex_);
  onFocusChange_ = std::move(onChange);
}

Result<std::string> KWinDesktop::executablePath(ProcessId pid) {
  return processExecutablePath(pid);
}

Result<ProcessLaunch> KWinDesktop::processLaunch(ProcessId pid) {
  return readProcessLaunch(pid);
}

WindowHandle KWinDesktop::foregroundWindow() {
  return active_.load();
}

Result<std::vector<RawMonitor>> KWinDesktop::monitors() {
  auto report = runner_->run(scripts::monitors, nlohmann::json::object(), reportLimit);
  if (!report) return failWrap("cannot read KWin's outputs", report.error());
  return kwin::readMonitors(*report);
}

Result<void> KWinDesktop::switchVirtualDesktop(int64_t target) {
  // Targets below 2 succeed without running anything.
  if (target < 2) return {};
  auto report = runner_->run(scripts::switchDesktop, {{"target", target}}, reportLimit);
  if (!report) return failWrap("KWin did not switch the virtual desktop", report.error());
  return {};
}

}  // namespace vh::os
