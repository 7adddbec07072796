/*
 * Records the outer frame of each window the first time it appears in the root's _NET_CLIENT_LIST,
 * on a display connection of its own. The constructor records the windows already listed and then
 * starts a thread. The thread waits on the connection and on an eventfd, and rereads the list
 * whenever that property changes. The destructor signals the eventfd and joins the thread before
 * closing the display the thread uses.
 */
#include "tests/x11/window_managers/first_frames.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace vh::x11test {

namespace {

std::vector<Window> listedClients(Display* d) {
  Atom actual;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<Window> clients;
  // Gives an empty list on failure or a non-32-bit format. Xlib hands back 32-bit items as
  // unsigned long.
  if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), 0,
                         65536, False, XA_WINDOW, &actual, &format, &count, &after,
                         &data) == Success &&
      data && format == 32) {
    auto* items = reinterpret_cast<unsigned long*>(data);
    clients.assign(items, items + count);
  }
  if (data) XFree(data);
  return clients;
}

}  // namespace

FirstFrames::FirstFrames()
    : display_(XOpenDisplay(session().displayName().c_str())),
      stopFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (!display_) throw std::runtime_error("cannot connect to " + session().displayName());
  XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
  readNewClients();  // the windows already there are not new
  thread_ = std::thread([this] { run(); });
}

FirstFrames::~FirstFrames() {
  uint64_t one = 1;
  (void)!write(stopFd_, &one, sizeof one);
  thread_.join();
  close(stopFd_);
  XCloseDisplay(display_);
}

void FirstFrames::readNewClients() {
  for (Window w : listedClients(display_)) {
    std::lock_guard lock(mu_);
    // Only the first sighting is stored, so later moves never overwrite it.
    if (!first_.count(w)) first_[w] = outerFrame(w, display_);
  }
}

void FirstFrames::run() {
  const Atom clientList = XInternAtom(display_, "_NET_CLIENT_LIST", False);
  pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {stopFd_, POLLIN, 0}};
  for (;;) {
    bool listChanged = false;
    // Queued events are drained first, because poll only sees unread socket data.
    while (XPending(display_) > 0) {
      XEvent e;
      XNextEvent(display_, &e);
      listChanged |= e.type == PropertyNotify && e.xproperty.atom == clientList;
    }
    if (listChanged) readNewClients();
    // A poll error or the stop signal ends the thread.
    if (poll(fds, 2, -1) < 0 || fds[1].revents) return;
  }
}

std::optional<Geometry> FirstFrames::firstOuter(Window client) {
  std::lock_guard lock(mu_);
  auto seen = first_.find(client);
  if (seen == first_.end()) return std::nullopt;
  return seen->second;
}

}  // namespace vh::x11test
