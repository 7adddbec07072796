/*
 * Counts window changes reported by the X server on a display connection of its own. start opens
 * the connection and an eventfd. The constructor selects root and client notices and syncs before
 * starting the thread. The thread drains events, bumps changes_ under mu_ and wakes waiters. It
 * sleeps in poll until X traffic or the stop eventfd arrives, and the destructor writes that
 * eventfd.
 */
#include "os/linux/window_change_listener.h"

#include <X11/Xatom.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <cerrno>

#include "os/linux/x_connection.h"

namespace vh::os::x11 {

std::unique_ptr<WindowChangeListener> WindowChangeListener::start(const std::string& displayName) {
  auto display = openDisplay(displayName);
  if (!display) return nullptr;
  // If the eventfd cannot be made, no listener exists to close the display, so it is closed here.
  int stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopFd < 0) {
    closeDisplay(*display);
    return nullptr;
  }
  return std::unique_ptr<WindowChangeListener>(new WindowChangeListener(*display, stopFd));
}

// The atoms are interned once, on this connection, so that the thread can compare event atoms
// without any round trip. XA_WM_NAME is predefined and needs no lookup.
WindowChangeListener::WindowChangeListener(Display* display, int stopFd)
    : display_(display),
      stopFd_(stopFd),
      clientList_(atom(display, "_NET_CLIENT_LIST")),
      clientListStacking_(atom(display, "_NET_CLIENT_LIST_STACKING")),
      name_(atom(display, "_NET_WM_NAME")),
      legacyName_(XA_WM_NAME),
      state_(atom(display, "_NET_WM_STATE")),
      desktop_(atom(display, "_NET_WM_DESKTOP")) {
  // Map and configure notices of the frames come from the root's substructure; the client
  // list from the root's properties.
  XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask | SubstructureNotifyMask);
  // Windows that already exist are watched now; later ones are added when the client list changes.
  watchClients();
  // Selected before anyone reads changes(), so no notice after that read is missed.
  XSync(display_, False);
  thread_ = std::thread([this] { run(); });
}

WindowChangeListener::~WindowChangeListener() {
  // Writing to the eventfd wakes the poll, and the thread returns.
  uint64_t one = 1;
  (void)!write(stopFd_, &one, sizeof one);
  // The thread must be joined before the display is closed, because run() uses it until it
  // returns.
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
  // The predicate form ignores spurious wakeups and returns whether a change happened before the
  // limit.
  return changed_.wait_for(lock, limit, [&] { return changes_ != since; });
}

void WindowChangeListener::watchClients() {
  auto clients = longProperty(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST", XA_WINDOW);
  if (!clients) return;
  // A window that is gone by now raises an error that our handler drops.
  for (unsigned long window : *clients) XSelectInput(display_, window, PropertyChangeMask);
  XFlush(display_);
}

bool WindowChangeListener::isNotice(const XEvent& event) const {
  switch (event.type) {
    case MapNotify:
    case ConfigureNotify:
      return true;
    case PropertyNotify: {
      Atom changed = event.xproperty.atom;
      return changed == clientList_ || changed == clientListStacking_ || changed == name_ ||
             changed == legacyName_ || changed == state_ || changed == desktop_;
    }
    default:
      return false;
  }
}

void WindowChangeListener::run() {
  pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {stopFd_, POLLIN, 0}};
  for (;;) {
    bool noticed = false;
    // Xlib may already hold events read off the socket. Draining them first keeps poll from
    // sleeping while events are queued.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (!isNotice(event)) continue;
      noticed = true;
      // A changed client list may name new windows, whose property notices must be asked for.
      if (event.type == PropertyNotify && event.xproperty.atom == clientList_) watchClients();
    }
    // One batch of events raises the count by one, however many notices it held.
    if (noticed) {
      std::lock_guard lock(mu_);
      ++changes_;
      changed_.notify_all();
    }
    // An infinite timeout is used because the only other wakeup is the stop eventfd.
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (fds[1].revents) return;
    // The server went away: the waits fall back to their full limit.
    if (fds[0].revents & (POLLERR | POLLHUP)) return;
  }
}

}  // namespace vh::os::x11
