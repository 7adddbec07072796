/*
 * Drives window placement on GNOME Shell through the program's extension over the session bus.
 * connect refuses a bus where the extension's name has no owner. It then subscribes to the
 * extension's window and focus signals and to the bus's name-owner changes. Every window signal
 * bumps a change counter, and waitForWindowChange blocks on that counter. Window queries fetch the
 * full listing from the extension on every call, and each action is one extension call. Placements
 * told in advance are kept with their time, so that when the extension leaves the bus and returns,
 * those younger than placementLife are told again under new IDs.
 */
#include "os/linux/gnome/shell_desktop.h"

#include "base/log.h"
#include "base/text.h"
#include "os/linux/gnome/shell_extension.h"
#include "os/linux/procfs/executable_path.h"
#include "os/linux/procfs/process_launch.h"

namespace vh::os {

namespace {

using namespace std::chrono_literals;
using gnome::callExtension;

// Longer than any window search waits for its window; the extension forgets them then too.
constexpr auto placementLife = 120s;

GVariant* frameArguments(WindowHandle window, const Rect& outer) {
  return g_variant_new("(tiiii)", static_cast<guint64>(window), outer.Left, outer.Top,
                       outer.width(), outer.height());
}

}  // namespace

Result<std::unique_ptr<GnomeShellDesktop>> GnomeShellDesktop::connect(
    const std::string& busAddress) {
  auto bus = kwin::KWinBus::connect(busAddress);
  if (!bus) return std::unexpected(bus.error());
  if (!(*bus)->nameHasOwner(gnome::extensionBusName))
    return fail("Vornhall's GNOME Shell extension is not on the session bus");
  std::unique_ptr<GnomeShellDesktop> desktop(new GnomeShellDesktop());
  desktop->bus_ = std::move(*bus);
  // Subscriptions go through bus_, so it must be stored before subscribe runs.
  desktop->subscribe();
  return desktop;
}

GnomeShellDesktop::~GnomeShellDesktop() {
  // The focus callback is cleared first, so a FocusChanged signal arriving during teardown finds
  // no callback to run.
  notifyFocusChanges(nullptr);
  // The extension drops the placements this connection told it as the connection ends.
  for (unsigned id : subscriptions_) bus_->unsubscribe(id);
  // Its thread ends here, so no signal still on its way meets a member already gone.
  bus_.reset();
}

void GnomeShellDesktop::subscribe() {
  // Each handler captures this. The subscriptions must end before the object does, which the
  // destructor ensures by unsubscribing and resetting the bus.
  auto change = [this](GVariant*) { countChange(); };
  for (const char* signal :
       {"WindowCreated", "WindowShown", "WindowRenamed", "WindowMoved", "WindowClosed"})
    subscriptions_.push_back(
        bus_->subscribe(gnome::extensionPath, gnome::extensionInterface, signal, change));
  subscriptions_.push_back(bus_->subscribe(gnome::extensionPath, gnome::extensionInterface,
                                           "Placed", [this](GVariant* parameters) {
                                             guint64 placement = 0, window = 0;
                                             g_variant_get(parameters, "(tt)", &placement, &window);
                                             {
                                               std::lock_guard lock(placementsMutex_);
                                               // The extension reports a placement it has used up.
                                               // Erasing it here keeps it from being told again
                                               // after a reconnection.
                                               placements_.erase(placement);
                                             }
                                             countChange();
                                           }));
  subscriptions_.push_back(bus_->subscribe(gnome::extensionPath, gnome::extensionInterface,
                                           "FocusChanged", [this](GVariant*) {
                                             std::lock_guard lock(focusMutex_);
                                             if (onFocusChange_) onFocusChange_();
                                           }));
  subscriptions_.push_back(
      bus_->subscribe("/org/freedesktop/DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                      [this](GVariant* parameters) {
                        const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
                        g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
                        // Under the bus's NameOwnerChanged rules, an empty new owner means the
                        // extension released its name, and a non-empty one means it took the name.
                        if (std::string_view(name) == gnome::extensionBusName)
                          onExtensionOwner(newOwner);
                      }));
}

void GnomeShellDesktop::onExtensionOwner(const std::string& owner) {
  if (owner.empty()) {
    // Marks the loss, so that only a return after a loss replays the placements.
    extensionGone_.store(true);
    writeStandardErrorLine(
        "Vornhall's GNOME Shell extension left the session bus (the Shell locked the screen, "
        "restarted or disabled it); windows are placed again once it is back.");
    return;
  }
  // A new owner with no earlier loss recorded does nothing. Clearing the flag here makes a second
  // owner change a no-op.
  if (!extensionGone_.exchange(false)) return;
  // Back: the placements it held went with it, so they are told again.
  std::map<uint64_t, Pending> again;
  {
    std::lock_guard lock(placementsMutex_);
    // The map is swapped out under the lock so that the bus calls below run without holding it.
    // Placed signals arriving meanwhile find nothing to erase.
    again.swap(placements_);
  }
  auto now = std::chrono::steady_clock::now();
  size_t given = 0;
  for (auto& [old, pending] : again) {
    // Placements older than placementLife, which the extension would have forgotten anyway, are
    // dropped. So are any the extension refuses below, because neither kind is put back.
    if (now - pending.told >= placementLife) continue;
    auto told = callExtension(
        *bus_, "PlaceOnArrival",
        g_variant_new("(usiiii)", pending.pid, pending.title.c_str(), pending.outer.Left,
                      pending.outer.Top, pending.outer.width(), pending.outer.height()),
        "(t)");
    if (!told) continue;
    guint64 placement = 0;
    g_variant_get(told->get(), "(t)", &placement);
    std::lock_guard lock(placementsMutex_);
    // The placement is stored under the new ID the extension returned, since the old ID left with
    // the previous owner.
    placements_.emplace(placement, std::move(pending));
    ++given;
  }
  reconnections_.fetch_add(1);
  writeStandardErrorLine(fmt::format(
      "Reconnected to Vornhall's GNOME Shell extension; {} placement(s) told in advance given "
      "again.",
      given));
  // Counted as a change, so that window searches waiting in waitForWindowChange check again.
  countChange();
}

void GnomeShellDesktop::countChange() {
  {
    // The counter is incremented under changeMutex_. A waiter that has checked its predicate but
    // not yet slept therefore cannot miss the notification.
    std::lock_guard lock(changeMutex_);
    changes_.fetch_add(1);
  }
  changed_.notify_all();
}

Result<std::vector<ListedWindow>> GnomeShellDesktop::readWindows() {
  auto reply = callExtension(*bus_, "ListWindows", nullptr, gnome::windowListingType);
  if (!reply) return failWrap("cannot list GNOME Shell's windows", reply.error());
  std::vector<ListedWindow> windows;
  for (auto& entry : gnome::readWindowListing(reply->get()).windows)
    windows.push_back(std::move(entry.window));
  return windows;
}

Result<std::vector<ListedWindow>> GnomeShellDesktop::listWindows(WindowListing listing) {
  auto windows = readWindows();
  // A failed read or a complete listing is returned as read. The placeable listing drops windows
  // in the hiddenBySystem state and keeps only handle, title and pid.
  if (!windows || listing == WindowListing::complete) return windows;
  std::vector<ListedWindow> placeable;
  for (auto& window : *windows) {
    if (window.state == WindowState::hiddenBySystem) continue;
    ListedWindow entry;
    entry.handle = window.handle;
    entry.title = std::move(window.title);
    entry.pid = window.pid;
    placeable.push_back(std::move(entry));
  }
  return placeable;
}

ProcessId GnomeShellDesktop::windowOwner(WindowHandle window) {
  auto windows = readWindows();
  // 0 stands for "no owner", both when the listing fails and when the handle is not in it.
  if (!windows) return 0;
  for (const auto& w : *windows)
    if (w.handle == window) return w.pid;
  return 0;
}

Result<Rect> GnomeShellDesktop::outerRectangle(WindowHandle window) {
  auto windows = readWindows();
  if (!windows) return std::unexpected(windows.error());
  for (const auto& w : *windows)
    if (w.handle == window) return w.outer;
  return fail("GNOME Shell has no such window");
}

Result<void> GnomeShellDesktop::place(WindowHandle window, const Rect& outer) {
  auto placed = callExtension(*bus_, "Place", frameArguments(window, outer));
  if (!placed) return std::unexpected(placed.error());
  return {};
}

// The outcome is ignored, since restore returns nothing to report it with.
void GnomeShellDesktop::restore(WindowHandle window) {
  (void)callExtension(*bus_, "Restore", g_variant_new("(t)", static_cast<guint64>(window)));
}

Result<void> GnomeShellDesktop::callOnWindow(const char* method, WindowHandle window) {
  auto done = callExtension(*bus_, method, g_variant_new("(t)", static_cast<guint64>(window)));
  if (!done) return std::unexpected(done.error());
  return {};
}

Result<void> GnomeShellDesktop::moveToVirtualDesktop(WindowHandle window, int64_t number) {
  // Workspace numbers are 1-based here and 0-based for the extension, so 1 becomes 0. Numbers past
  // INT32_MAX would not fit the 32-bit argument.
  if (number < 1 || number > INT32_MAX) return failf("there is no workspace {}", number);
  auto moved = callExtension(
      *bus_, "PutOnWorkspace",
      g_variant_new("(ti)", static_cast<guint64>(window), static_cast<gint32>(number - 1)));
  if (!moved) return std::unexpected(moved.error());
  return {};
}

Result<void> GnomeShellDesktop::showOnAllDesktops(WindowHandle window) {
  return callOnWindow("ShowOnAllWorkspaces", window);
}

Result<void> GnomeShellDesktop::keepAbove(WindowHandle window) {
  return callOnWindow("KeepAbove", window);
}

Result<void> GnomeShellDesktop::minimise(WindowHandle window) {
  return callOnWindow("Minimise", window);
}

Result<void> GnomeShellDesktop::maximise(WindowHandle window) {
  return callOnWindow("Maximise", window);
}

Result<void> GnomeShellDesktop::moveToWorkspace(WindowHandle window, int32_t workspace) {
  // Unlike moveToVirtualDesktop, this passes the workspace to the extension unchanged.
  auto moved = callExtension(*bus_, "MoveToWorkspace",
                             g_variant_new("(ti)", static_cast<guint64>(window), workspace));
  if (!moved) return std::unexpected(moved.error());
  return {};
}

Result<void> GnomeShellDesktop::activate(WindowHandle window) {
  auto activated =
      callExtension(*bus_, "Activate", g_variant_new("(t)", static_cast<guint64>(window)));
  if (!activated) return std::unexpected(activated.error());
  return {};
}

AdvancePlacement GnomeShellDesktop::placeInAdvance(const ExpectedWindow& expected,
                                                   const Rect& outer) {
  // The extension recognises an arriving window by pid or title. With neither there is nothing to
  // match, so the caller is told the placement is not supported.
  if (expected.pid == 0 && expected.titleMatch.empty()) return AdvancePlacement::unsupported;
  // The title is stored lowercased, and the replay after a reconnection sends that same lowercased
  // form.
  Pending pending{expected.pid, toLower(expected.titleMatch), outer,
                  std::chrono::steady_clock::now()};
  auto told = callExtension(*bus_, "PlaceOnArrival",
                            g_variant_new("(usiiii)", pending.pid, pending.title.c_str(),
                                          outer.Left, outer.Top, outer.width(), outer.height()),
                            "(t)");
  // A failed call counts as unsupported rather than as an error, and nothing is remembered.
  if (!told) return AdvancePlacement::unsupported;
  guint64 placement = 0;
  g_variant_get(told->get(), "(t)", &placement);
  std::lock_guard lock(placementsMutex_);
  // The extension forgets a placement whose window never came; so does this list.
  for (auto entry = placements_.begin(); entry != placements_.end();)
    entry = pending.told - entry->second.told >= placementLife ? placements_.erase(entry)
                                                               : std::next(entry);
  // Pruning measures against the new entry's time. With placementLife at 120 s, an entry told 121
  // s earlier is erased before the new one is added.
  placements_.emplace(placement, std::move(pending));
  return AdvancePlacement::arranged;
}

bool GnomeShellDesktop::waitForWindowChange(Clock&, uint64_t since,
                                            std::chrono::nanoseconds limit) {
  std::unique_lock lock(changeMutex_);
  // since is a change count the caller read earlier. The result is true as soon as the count
  // differs from it, and false if limit passes with no change.
  return changed_.wait_for(lock, limit, [&] { return changes_.load() != since; });
}

void GnomeShellDesktop::notifyFocusChanges(std::function<void()> onChange) {
  std::lock_guard lock(focusMutex_);
  onFocusChange_ = std::move(onChange);
}

Result<std::string> GnomeShellDesktop::executablePath(ProcessId pid) {
  return processExecutablePath(pid);
}

Result<ProcessLaunch> GnomeShellDesktop::processLaunch(ProcessId pid) {
  return readProcessLaunch(pid);
}

WindowHandle GnomeShellDesktop::foregroundWindow() {
  auto reply = callExtension(*bus_, "ListWindows", nullptr, gnome::windowListingType);
  // The focused handle comes from the same listing as the windows; the result is 0 when the call
  // fails.
  return reply ? gnome::readWindowListing(reply->get()).focused : 0;
}

Result<std::vector<RawMonitor>> GnomeShellDesktop::monitors() {
  auto reply = callExtension(*bus_, "ListMonitors", nullptr, gnome::monitorListingType);
  if (!reply) return failWrap("cannot read GNOME Shell's monitors", reply.error());
  return gnome::readMonitors(reply->get());
}

Result<void> GnomeShellDesktop::switchVirtualDesktop(int64_t target) {
  // target counts from the active workspace, with 1 meaning the active one. With active index 2
  // and target 3, the request is for index 4. Targets below 2 switch nothing.
  if (target < 2) return {};
  auto reply = callExtension(*bus_, "ListWindows", nullptr, gnome::windowListingType);
  if (!reply) return failWrap("GNOME Shell did not switch the workspace", reply.error());
  int64_t wanted = gnome::readWindowListing(reply->get()).activeWorkspace + target - 1;
  auto switched = callExtension(
      *bus_, "SwitchWorkspace",
      g_variant_new("(i)", static_cast<gint32>(std::min<int64_t>(wanted, INT32_MAX))));
  if (!switched) return failWrap("GNOME Shell did not switch the workspace", switched.error());
  return {};
}

std::string GnomeShellDesktop::placementLimits() {
  return "Windows are placed through GNOME Shell (Vornhall's extension): native Wayland and X11 "
         "(XWayland) windows alike; hotkeys are GNOME Shell keybindings.";
}

}  // namespace vh::os
