// Reading windows: every window's state, type, outer rectangle, desktop and EWMH states
// (maximised, above, sticky) for a complete listing, and
// the owner and outer rectangle of one window.

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdlib>

#include "os/linux/x11/desktop.h"
#include "os/linux/x11/ewmh.h"
#include "os/linux/x11/window_change_listener.h"
#include "os/linux/x11/window_properties.h"
#include "os/linux/x11/x_batch.h"
#include "os/linux/x11/x_connection.h"

namespace vh::os {

using namespace x11;

namespace {

constexpr uint32_t listLongs = 64;  // far beyond the states or types of any window

// The outer rectangle's requests: the size, the position on the root and the frame.
struct OuterRequest {
  xcb_get_geometry_cookie_t geometry;
  xcb_translate_coordinates_cookie_t position;
  xcb_get_property_cookie_t extents;
};

OuterRequest askOuter(Display* d, Window window) {
  xcb_connection_t* c = xcbOf(d);
  auto id = static_cast<xcb_window_t>(window);
  return {xcb_get_geometry(c, id),
          xcb_translate_coordinates(c, id, static_cast<xcb_window_t>(DefaultRootWindow(d)), 0, 0),
          askFrameExtents(d, window)};
}

Result<Rect> outerOf(Display* d, const OuterRequest& request) {
  xcb_connection_t* c = xcbOf(d);
  xcb_generic_error_t* rawError = nullptr;
  Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, request.geometry, &rawError));
  ErrorReply geometryError(rawError);
  rawError = nullptr;
  Reply<xcb_translate_coordinates_reply_t> position(
      xcb_translate_coordinates_reply(c, request.position, &rawError));
  ErrorReply positionError(rawError);
  FrameExtents e = frameExtentsOf(d, request.extents).value_or(FrameExtents{});
  if (!geometry || !position) {
    const auto* error = geometryError ? geometryError.get() : positionError.get();
    return failf("error reading the window rectangle: {}",
                 error ? errorText(d, *error) : std::string("no reply"));
  }
  long border = geometry->border_width;
  long outerLeft = position->dst_x - border - e.left;
  long outerTop = position->dst_y - border - e.top;
  long outerWidth = geometry->width + 2 * border + e.left + e.right;
  long outerHeight = geometry->height + 2 * border + e.top + e.bottom;
  return Rect{static_cast<int32_t>(outerLeft), static_cast<int32_t>(outerTop),
              static_cast<int32_t>(outerLeft + outerWidth),
              static_cast<int32_t>(outerTop + outerHeight)};
}

bool holds(const std::vector<uint32_t>& atoms, Atom wanted) {
  return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

// What a complete listing asks of one window beyond its title and owner.
struct WindowRequests {
  xcb_get_window_attributes_cookie_t attributes;
  xcb_get_property_cookie_t states, types, desktop;
  OuterRequest outer;
};

// The atoms and the current desktop the states and types are read against.
struct Reading {
  Display* d;
  Atom hidden, desktopType, dockType;
  std::vector<uint32_t> currentDesktop;
  Atom maximisedVertically, maximisedHorizontally, above, sticky;
};

// Windows on other desktops are unmapped by the window manager; minimised ones carry the hidden
// state. A window shown on any desktop counts as shown, as the window manager shows it.
WindowState stateOf(bool viewable, bool hidden, const std::vector<uint32_t>& ownDesktop,
                    const std::vector<uint32_t>& currentDesktop) {
  if (viewable && !hidden) return WindowState::shown;
  if (hidden) return WindowState::minimised;
  if (!ownDesktop.empty() && !currentDesktop.empty() && ownDesktop[0] != allDesktops &&
      ownDesktop[0] != currentDesktop[0])
    return WindowState::onOtherDesktop;
  return WindowState::hiddenBySystem;
}

// False when the window is gone.
bool complete(const Reading& r, const WindowRequests& asked, ListedWindow& window) {
  xcb_connection_t* c = xcbOf(r.d);
  xcb_generic_error_t* gone = nullptr;
  Reply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(c, asked.attributes, &gone));
  std::free(gone);
  auto states = longsOf(replyOf(c, asked.states, 32));
  auto types = longsOf(replyOf(c, asked.types, 32));
  auto desktop = longsOf(replyOf(c, asked.desktop, 32));
  auto outer = outerOf(r.d, asked.outer);
  if (!attributes) return false;
  bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  window.state = stateOf(viewable, holds(states, r.hidden), desktop, r.currentDesktop);
  window.shell = holds(types, r.desktopType) || holds(types, r.dockType);
  window.outer = outer.value_or(Rect{});
  // Maximised only both ways: a window maximised in one direction keeps its own rectangle.
  window.maximised = holds(states, r.maximisedVertically) && holds(states, r.maximisedHorizontally);
  window.keptAbove = holds(states, r.above);
  bool onEveryDesktop = !desktop.empty() && desktop[0] == allDesktops;
  window.allDesktops = onEveryDesktop || holds(states, r.sticky);
  if (!desktop.empty() && !onEveryDesktop) window.desktop = int64_t{desktop[0]} + 1;
  return true;
}

}  // namespace

LinuxDesktop::LinuxDesktop(std::string displayName, SessionLimits limits, bool placeBeforeMapping)
    : displayName_(std::move(displayName)),
      limits_(std::move(limits)),
      placesBeforeMapping_(placeBeforeMapping) {}

LinuxDesktop::~LinuxDesktop() = default;

Display* LinuxDesktop::display() {
  return threadDisplay(displayName_).value_or(nullptr);
}

Result<std::vector<ListedWindow>> LinuxDesktop::listEveryWindow() {
  auto d = threadDisplay(displayName_);
  if (!d) return failWrap("error calling EnumWindows", d.error());
  auto* l = listener();
  if (!l) return fail("error calling EnumWindows: the window notices cannot be read");
  auto windows = l->windows();
  // Every request goes out before the first reply is awaited: one round trip for all windows.
  xcb_connection_t* c = xcbOf(*d);
  auto current =
      askProperty(c, DefaultRootWindow(*d), atom(*d, "_NET_CURRENT_DESKTOP"), XA_CARDINAL, 1);
  Atom states = atom(*d, "_NET_WM_STATE"), types = atom(*d, "_NET_WM_WINDOW_TYPE"),
       desktop = atom(*d, "_NET_WM_DESKTOP");
  std::vector<WindowRequests> asked;
  asked.reserve(windows.size());
  for (const auto& w : windows) {
    auto id = static_cast<xcb_window_t>(w.handle);
    asked.push_back({xcb_get_window_attributes(c, id),
                     askProperty(c, id, states, XA_ATOM, listLongs),
                     askProperty(c, id, types, XA_ATOM, listLongs),
                     askProperty(c, id, desktop, XA_CARDINAL, 1), askOuter(*d, w.handle)});
  }
  Reading reading{*d,
                  atom(*d, "_NET_WM_STATE_HIDDEN"),
                  atom(*d, "_NET_WM_WINDOW_TYPE_DESKTOP"),
                  atom(*d, "_NET_WM_WINDOW_TYPE_DOCK"),
                  longsOf(replyOf(c, current, 32)),
                  atom(*d, "_NET_WM_STATE_MAXIMIZED_VERT"),
                  atom(*d, "_NET_WM_STATE_MAXIMIZED_HORZ"),
                  atom(*d, "_NET_WM_STATE_ABOVE"),
                  atom(*d, "_NET_WM_STATE_STICKY")};
  std::vector<ListedWindow> listed;
  listed.reserve(windows.size());
  for (size_t i = 0; i < windows.size(); ++i)
    if (complete(reading, asked[i], windows[i])) listed.push_back(std::move(windows[i]));
  return listed;
}

ProcessId LinuxDesktop::windowOwner(WindowHandle window) {
  // A window a search has just listed needs no round trip.
  if (auto* l = startedListener_.load())
    if (ProcessId known = l->knownOwner(window)) return known;
  Display* d = display();
  if (!d) return 0;
  ErrorTrap trap(d);
  auto pid = longProperty(d, window, "_NET_WM_PID", XA_CARDINAL);
  if (pid && !pid->empty() && (*pid)[0] != 0) return static_cast<ProcessId>((*pid)[0]);
  if (trap.failed()) return 0;
  return pidFromServer(d, window);
}

Result<Rect> LinuxDesktop::outerRectangle(WindowHandle window) {
  auto d = threadDisplay(displayName_);
  if (!d) return std::unexpected(d.error());
  // The size, the position on the root and the frame in one round trip: the window tasks ask
  // this at every notice while they hold a window in place.
  return outerOf(*d, askOuter(*d, window));
}

}  // namespace vh::os
