// Listing the windows: every placeable window with its title and owner from what the window
// change listener keeps (a search on a still desktop costs one round trip, whatever the number
// of windows), and the listener's life and notices.

#include "os/linux/x11/desktop.h"
#include "os/linux/x11/window_change_listener.h"
#include "os/linux/x11/x_connection.h"

namespace vh::os {

using namespace x11;

Result<std::vector<ListedWindow>> LinuxDesktop::listWindows(WindowListing listing) {
  return listing == WindowListing::placeable ? listPlaceableWindows() : listEveryWindow();
}

Result<std::vector<ListedWindow>> LinuxDesktop::listPlaceableWindows() {
  // The placement that follows a search runs on the same thread: its connection is opened by
  // the first search, while the window is still awaited, not on the way to the placement.
  auto d = threadDisplay(displayName_);
  if (!d) return failWrap("error listing windows", d.error());
  auto* l = listener();
  if (!l) return fail("error listing windows: the window notices cannot be read");
  // Every managed window: minimised ones and those on other desktops are listed too.
  return l->windows();
}

x11::WindowChangeListener* LinuxDesktop::listener() {
  std::call_once(listenerStarted_, [this] {
    listener_ = WindowChangeListener::start(displayName_);
    startedListener_ = listener_.get();
  });
  return listener_.get();
}

void LinuxDesktop::notifyMonitorChanges(std::function<void()> onChange) {
  // Ending the notices needs no listener; asking for them starts it.
  auto* l = onChange ? listener() : startedListener_.load();
  if (l) l->notifyMonitorChanges(std::move(onChange));
}

uint64_t LinuxDesktop::windowChanges() {
  auto* l = listener();
  return l ? l->changes() : 0;
}

bool LinuxDesktop::waitForWindowChange(Clock& clock, uint64_t since,
                                       std::chrono::nanoseconds limit) {
  auto* l = listener();
  if (!l) return Desktop::waitForWindowChange(clock, since, limit);
  return l->waitForChange(since, limit);
}

}  // namespace vh::os
