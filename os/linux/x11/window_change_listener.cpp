#include "os/linux/x11/window_change_listener.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <cerrno>

#include "os/linux/x11/x_connection.h"

namespace vh::os::x11 {

std::unique_ptr<WindowChangeListener> WindowChangeListener::start(const std::string& displayName) {
  auto display = openDisplay(displayName);
  if (!display) return nullptr;
  int stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopFd < 0) {
    closeDisplay(*display);
    return nullptr;
  }
  return std::unique_ptr<WindowChangeListener>(new WindowChangeListener(*display, stopFd));
}

WindowChangeListener::WindowChangeListener(Display* display, int stopFd)
    : display_(display),
      stopFd_(stopFd),
      state_(atom(display, "_NET_WM_STATE")),
      desktop_(atom(display, "_NET_WM_DESKTOP")),
      extents_(atom(display, "_NET_FRAME_EXTENTS")),
      snapshot_(display),
      placement_(display) {
  // Creation, map and configure notices of the frames come from the root's substructure; the
  // window lists from the root's properties; titles from each client's (the snapshot asks for
  // those).
  XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask | SubstructureNotifyMask);
  // Outputs connected, disconnected or set to another mode say so (a monitor defined by hand
  // with RandR 1.5 alone may not: Xvfb tells nobody).
  int randrErrors = 0, major = 0, minor = 0;
  if (XRRQueryExtension(display_, &randrEvents_, &randrErrors) &&
      XRRQueryVersion(display_, &major, &minor))
    XRRSelectInput(display_, DefaultRootWindow(display_),
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  else
    randrEvents_ = -1;
  snapshot_.refresh();
  // Selected before anyone reads changes(), so no notice after that read is missed.
  XSync(display_, False);
  thread_ = std::thread([this] { run(); });
}

WindowChangeListener::~WindowChangeListener() {
  uint64_t one = 1;
  (void)!write(stopFd_, &one, sizeof one);
  thread_.join();
  close(stopFd_);
  closeDisplay(display_);
}

uint64_t WindowChangeListener::changes() {
  std::lock_guard lock(mu_);
  return changes_;
}

bool WindowChangeListener::waitForChange(uint64_t since, std::chrono::nanoseconds limit) {
  std::unique_lock lock(mu_);
  return changed_.wait_for(lock, limit, [&] { return changes_ != since; });
}

std::vector<ListedWindow> WindowChangeListener::windows() {
  const uint64_t arrival = ++searches_;
  std::lock_guard lock(readMu_);
  // The server sends a notice before the reply to any later request: after a round trip begun
  // after this search did, every change made before the search is in the event queue. Searches
  // that arrive together (every window task wakes at the same notice) share one.
  if (syncedFor_ < arrival) {
    const uint64_t covered = searches_.load();
    XSync(display_, False);
    absorbEvents();
    syncedFor_ = covered;
  }
  return snapshot_.windows();
}

ProcessId WindowChangeListener::knownOwner(Window window) {
  std::lock_guard lock(readMu_);
  return snapshot_.ownerOf(window);
}

void WindowChangeListener::expectWindow(ProcessId pid, const Rect& outer) {
  std::lock_guard lock(readMu_);
  placement_.expect(pid, outer);
}

void WindowChangeListener::notifyMonitorChanges(std::function<void()> onChange) {
  std::lock_guard lock(monitorNoticeMu_);
  onMonitorChange_ = std::move(onChange);
}

bool WindowChangeListener::isMonitorNotice(XEvent& event) const {
  if (randrEvents_ < 0) return false;
  if (event.type == randrEvents_ + RRScreenChangeNotify) {
    XRRUpdateConfiguration(&event);
    return true;
  }
  return event.type == randrEvents_ + RRNotify;
}

void WindowChangeListener::tellMonitorChange() {
  std::lock_guard lock(monitorNoticeMu_);
  if (onMonitorChange_) onMonitorChange_();
}

bool WindowChangeListener::isNotice(const XEvent& event) const {
  switch (event.type) {
    case MapNotify:
    case ConfigureNotify:
      return true;
    case PropertyNotify:
      return event.xproperty.atom == state_ || event.xproperty.atom == desktop_ ||
             event.xproperty.atom == extents_;
    default:
      return false;
  }
}

void WindowChangeListener::absorbEvents() {
  bool noticed = false, monitorsChanged = false;
  // Reading what changed takes round trips, during which more events may arrive.
  while (XPending(display_) > 0) {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == PropertyNotify) noticed |= snapshot_.note(event.xproperty);
      noticed |= snapshot_.noteStructure(event);
      noticed |= placement_.note(event);
      noticed |= isNotice(event);
      monitorsChanged |= isMonitorNotice(event);
    }
    snapshot_.refresh();
  }
  if (monitorsChanged) tellMonitorChange();
  if (!noticed) return;
  std::lock_guard lock(mu_);
  ++changes_;
  changed_.notify_all();
}

void WindowChangeListener::run() {
  pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {stopFd_, POLLIN, 0}};
  for (;;) {
    {
      std::lock_guard lock(readMu_);
      absorbEvents();
    }
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (fds[1].revents) return;
    // The server went away: the waits fall back to their full limit.
    if (fds[0].revents & (POLLERR | POLLHUP)) return;
  }
}

}  // namespace vh::os::x11
