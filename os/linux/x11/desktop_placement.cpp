// Moving windows: placement of the outer rectangle and restoring from minimised, maximised or
// another virtual desktop. Both go through the window manager (EWMH client messages), which
// applies them asynchronously; restoring waits until the window has settled so that a
// placement right after it is not undone, and returns at once for a window that needs nothing.

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "os/linux/x11/desktop.h"
#include "os/linux/x11/ewmh.h"
#include "os/linux/x11/window_change_listener.h"
#include "os/linux/x11/x_batch.h"
#include "os/linux/x11/x_connection.h"

namespace vh::os {

using namespace x11;

namespace {

constexpr long kNorthWestGravity = 1;
constexpr long kPositionAndSize = 0xF << 8;  // x, y, width and height are all given
constexpr auto kSettleLimit = std::chrono::milliseconds(1000);
constexpr auto kSettlePoll = std::chrono::milliseconds(20);
// How long a placement waits for the window manager to frame a window it has just listed.
constexpr auto kFramingLimit = std::chrono::milliseconds(1000);

const std::initializer_list<const char*> unrestoredStates = {
    "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"};

template <class Atoms>
bool anyUnrestoredState(Display* d, const Atoms& states) {
  for (const char* name : unrestoredStates)
    if (std::find(states.begin(), states.end(), atom(d, name)) != states.end()) return true;
  return false;
}

bool isMinimisedOrMaximised(Display* d, Window w) {
  auto states = longProperty(d, w, "_NET_WM_STATE", XA_ATOM);
  return states && anyUnrestoredState(d, *states);
}

bool isRestored(Display* d, Window w) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(d, w, &attributes)) return true;  // gone: nothing to wait for
  return attributes.map_state == IsViewable && !isMinimisedOrMaximised(d, w);
}

// What restoring a window has to do: bring it from another virtual desktop to the current one,
// and take it out of the minimised or maximised state.
struct RestoreNeeds {
  std::optional<unsigned long> desktop;
  bool state = false;
};

// Read in one round trip: a window that needs nothing (one just mapped) costs no more.
RestoreNeeds restoreNeeds(Display* d, Window w) {
  xcb_connection_t* c = xcbOf(d);
  auto current =
      askProperty(c, DefaultRootWindow(d), atom(d, "_NET_CURRENT_DESKTOP"), XA_CARDINAL, 1);
  auto own = askProperty(c, w, atom(d, "_NET_WM_DESKTOP"), XA_CARDINAL, 1);
  auto states = askProperty(c, w, atom(d, "_NET_WM_STATE"), XA_ATOM, 64);
  auto currentDesktop = longsOf(replyOf(c, current, 32));
  auto ownDesktop = longsOf(replyOf(c, own, 32));
  RestoreNeeds needs;
  needs.state = anyUnrestoredState(d, longsOf(replyOf(c, states, 32)));
  if (!currentDesktop.empty() && !ownDesktop.empty() && ownDesktop[0] != allDesktops &&
      ownDesktop[0] != currentDesktop[0])
    needs.desktop = currentDesktop[0];
  return needs;
}

}  // namespace

Result<FrameExtents> LinuxDesktop::awaitFrame(Display* d, Window window) {
  // Notices are needed only for a window still being framed: the listener is not started for
  // a placement that needs none.
  x11::WindowChangeListener* l = startedListener_.load();
  auto deadline = std::chrono::steady_clock::now() + kFramingLimit;
  xcb_connection_t* c = xcbOf(d);
  for (;;) {
    uint64_t seen = l ? l->changes() : 0;
    // Whether the window exists, whether it is shown and its frame in one round trip.
    auto attributesCookie = xcb_get_window_attributes(c, static_cast<xcb_window_t>(window));
    auto extentsCookie = askFrameExtents(d, window);
    xcb_generic_error_t* rawError = nullptr;
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, attributesCookie, &rawError));
    ErrorReply error(rawError);
    auto extents = frameExtentsOf(d, extentsCookie);
    if (!attributes) return fail(error ? errorText(d, *error) : std::string("no reply"));
    // A window listed by the window manager but not shown yet may still be being framed: a size
    // computed without its frame would be off by the frame until the next placement. A shown
    // window without extents has no frame (or a window manager that does not say).
    if (extents || attributes->map_state == XCB_MAP_STATE_VIEWABLE)
      return extents.value_or(FrameExtents{});
    if (!l) {
      // Read again once listening, so that no notice between the two reads is missed.
      l = listener();
      if (!l) return FrameExtents{};
      continue;
    }
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return FrameExtents{};
    l->waitForChange(seen, deadline - now);
  }
}

Result<void> LinuxDesktop::place(WindowHandle window, const Rect& outer) {
  auto d = threadDisplay(displayName_);
  if (!d) return std::unexpected(d.error());
  auto frame = awaitFrame(*d, window);
  if (!frame) return failf("SetWindowPos: {}", frame.error());
  const FrameExtents& e = *frame;
  ErrorTrap trap(*d);
  long clientWidth = std::max(1L, static_cast<long>(outer.width()) - e.left - e.right);
  long clientHeight = std::max(1L, static_cast<long>(outer.height()) - e.top - e.bottom);
  sendRootMessage(*d, window, "_NET_MOVERESIZE_WINDOW",
                  {kNorthWestGravity | kPositionAndSize | (sourcePager << 12), outer.Left,
                   outer.Top, clientWidth, clientHeight});
  if (trap.failedAfterSync()) return failf("SetWindowPos: {}", trap.message());
  return {};
}

AdvancePlacement LinuxDesktop::placeInAdvance(const ExpectedWindow& window, const Rect& outer) {
  // A window told only by its title cannot be recognised before it is mapped and titled.
  if (!placesBeforeMapping_ || window.pid == 0) return AdvancePlacement::unsupported;
  auto* l = listener();
  if (!l) return AdvancePlacement::unsupported;
  l->expectWindow(window.pid, outer);
  // Not `arranged`: a program that maps its window as it makes it can be mapped before the
  // placement lands, and stand where the window manager put it when it is found; the search's
  // own placement, a request to stay where it is for a window placed in time, then fixes it at
  // once instead of at the first re-placement.
  return AdvancePlacement::unsupported;
}

void LinuxDesktop::restore(WindowHandle window) {
  Display* d = display();
  if (!d) return;
  ErrorTrap trap(d);
  // A window just being mapped is not viewable yet but needs nothing either.
  auto [otherDesktop, unrestored] = restoreNeeds(d, window);
  if (!otherDesktop && !unrestored) return;
  // Brought to the user's desktop first: activating a window elsewhere would switch desktops.
  if (otherDesktop)
    sendRootMessage(d, window, "_NET_WM_DESKTOP", {static_cast<long>(*otherDesktop), sourcePager});
  sendRootMessage(d, window, "_NET_WM_STATE",
                  {stateRemove, static_cast<long>(atom(d, "_NET_WM_STATE_MAXIMIZED_VERT")),
                   static_cast<long>(atom(d, "_NET_WM_STATE_MAXIMIZED_HORZ")), sourcePager});
  sendRootMessage(
      d, window, "_NET_WM_STATE",
      {stateRemove, static_cast<long>(atom(d, "_NET_WM_STATE_HIDDEN")), 0, sourcePager});
  // Activation also brings a minimised window back, as restoring does on Windows.
  sendRootMessage(d, window, "_NET_ACTIVE_WINDOW", {sourcePager, CurrentTime, 0});

  auto deadline = std::chrono::steady_clock::now() + kSettleLimit;
  while (!isRestored(d, window) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kSettlePoll);
  // The frame's size and extents change a moment after the state; wait until two readings agree.
  auto previous = outerRectangle(window);
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kSettlePoll);
    auto current = outerRectangle(window);
    if (!current || !previous || *current == *previous) break;
    previous = current;
  }
}

}  // namespace vh::os
