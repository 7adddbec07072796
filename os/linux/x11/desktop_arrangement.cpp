// What a window rule asks of a placed window beyond its rectangle, asked of the window manager
// as a pager asks it (client messages to the root window): its virtual desktop, every desktop,
// kept above, maximised (EWMH) and minimised (ICCCM's WM_CHANGE_STATE, as XIconifyWindow sends
// it). A window manager applies each when it gets to it and may ignore it, so each waits, within
// a bound, until the window's own properties say it is done: an ignored request is an error, not
// a silent success, and so is a hint the window manager does not announce.

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>

#include "os/linux/x11/desktop.h"
#include "os/linux/x11/ewmh.h"
#include "os/linux/x11/x_connection.h"

namespace vh::os {

using namespace x11;

namespace {

// A window manager busy with several new windows (mutter on a loaded machine) can take over a
// second; one that ignores a request costs the alignment task no more than this.
constexpr auto arrangementLimit = std::chrono::milliseconds(3000);
constexpr auto arrangementPoll = std::chrono::milliseconds(20);

std::optional<unsigned long> windowDesktop(Display* d, Window w) {
  auto desktop = longProperty(d, w, "_NET_WM_DESKTOP", XA_CARDINAL);
  if (!desktop || desktop->empty()) return std::nullopt;
  return (*desktop)[0];
}

bool hasState(Display* d, Window w, const char* state) {
  auto states = longProperty(d, w, "_NET_WM_STATE", XA_ATOM);
  return states && std::find(states->begin(), states->end(), atom(d, state)) != states->end();
}

bool isIconic(Display* d, Window w) {
  auto state = longProperty(d, w, "WM_STATE", atom(d, "WM_STATE"));
  return state && !state->empty() && (*state)[0] == IconicState;
}

bool windowExists(Display* d, Window w) {
  ErrorTrap trap(d);
  XWindowAttributes attributes{};
  return XGetWindowAttributes(d, w, &attributes) != 0 && !trap.failed();
}

// Sends the request about an existing window, then waits until `done` holds; `asked` names the
// request in the error when the window manager leaves it undone.
Result<void> askAndAwait(Display* d, Window w, const std::function<void()>& send,
                         const std::function<bool()>& done, std::string_view asked) {
  if (!windowExists(d, w)) return fail("the window is gone");
  send();
  auto deadline = std::chrono::steady_clock::now() + arrangementLimit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return failf("the window manager did not apply {} within {} ms", asked,
                   arrangementLimit.count());
    std::this_thread::sleep_for(arrangementPoll);
  }
  return {};
}

// Adds one or two _NET_WM_STATE atoms in one request and waits until the window has them.
Result<void> addStates(Display* d, Window w, const char* first, const char* second = nullptr) {
  if (auto offered = requireAnnounced(d, {"_NET_WM_STATE", first, second ? second : first});
      !offered)
    return offered;
  auto send = [&] {
    sendRootMessage(d, w, "_NET_WM_STATE",
                    {stateAdd, static_cast<long>(atom(d, first)),
                     second ? static_cast<long>(atom(d, second)) : 0L, sourcePager});
  };
  auto done = [&] { return hasState(d, w, first) && (!second || hasState(d, w, second)); };
  return askAndAwait(d, w, send, done, first);
}

}  // namespace

Result<void> LinuxDesktop::moveToVirtualDesktop(WindowHandle window, int64_t number) {
  auto d = threadDisplay(displayName_);
  if (!d) return std::unexpected(d.error());
  if (auto offered = requireAnnounced(*d, {"_NET_WM_DESKTOP", "_NET_NUMBER_OF_DESKTOPS"}); !offered)
    return offered;
  auto count = longProperty(*d, DefaultRootWindow(*d), "_NET_NUMBER_OF_DESKTOPS", XA_CARDINAL);
  if (!count || count->empty())
    return fail("the window manager does not say how many virtual desktops there are");
  auto desktops = static_cast<int64_t>((*count)[0]);
  if (number < 1 || number > desktops)
    return failf("there is no virtual desktop {} (the desktop has {})", number, desktops);
  auto index = static_cast<unsigned long>(number - 1);
  return askAndAwait(
      *d, window,
      [&] {
        sendRootMessage(*d, window, "_NET_WM_DESKTOP", {static_cast<long>(index), sourcePager});
      },
      [&] { return windowDesktop(*d, window) == index; }, "_NET_WM_DESKTOP");
}

Result<void> LinuxDesktop::showOnAllDesktops(WindowHandle window) {
  auto d = threadDisplay(displayName_);
  if (!d) return std::unexpected(d.error());
  // EWMH offers two ways, and window managers announce one or both (openbox has no sticky
  // state): every way offered is asked, and either answer will do.
  bool byDesktop = announces(*d, "_NET_WM_DESKTOP");
  bool bySticky = announces(*d, "_NET_WM_STATE") && announces(*d, "_NET_WM_STATE_STICKY");
  if (!byDesktop && !bySticky)
    return failf("{} offers neither _NET_WM_DESKTOP nor _NET_WM_STATE_STICKY",
                 windowManagerName(*d));
  auto send = [&] {
    if (byDesktop)
      sendRootMessage(*d, window, "_NET_WM_DESKTOP", {static_cast<long>(allDesktops), sourcePager});
    if (bySticky)
      sendRootMessage(
          *d, window, "_NET_WM_STATE",
          {stateAdd, static_cast<long>(atom(*d, "_NET_WM_STATE_STICKY")), 0L, sourcePager});
  };
  auto done = [&] {
    return windowDesktop(*d, window) == allDesktops || hasState(*d, window, "_NET_WM_STATE_STICKY");
  };
  return askAndAwait(*d, window, send, done,
                     byDesktop ? "_NET_WM_DESKTOP 0xFFFFFFFF" : "_NET_WM_STATE_STICKY");
}

Result<void> LinuxDesktop::keepAbove(WindowHandle window) {
  auto d = threadDisplay(displayName_);
  if (!d) return std::unexpected(d.error());
  return addStates(*d, window, "_NET_WM_STATE_ABOVE");
}

Result<void> LinuxDesktop::maximise(WindowHandle window) {
  auto d = threadDisplay(displayName_);
  if (!d) return std::unexpected(d.error());
  return addStates(*d, window, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
}

Result<void> LinuxDesktop::minimise(WindowHandle window) {
  auto d = threadDisplay(displayName_);
  if (!d) return std::unexpected(d.error());
  // ICCCM's request, which every window manager honours; it needs no announcement.
  auto send = [&] {
    XIconifyWindow(*d, window, DefaultScreen(*d));
    XFlush(*d);
  };
  return askAndAwait(
      *d, window, send, [&] { return isIconic(*d, window); }, "WM_CHANGE_STATE");
}

}  // namespace vh::os
