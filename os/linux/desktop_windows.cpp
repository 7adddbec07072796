// Reading windows: enumeration in stacking order, visibility, title, owner, outer rectangle.

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "os/linux/desktop.h"
#include "os/linux/window_change_listener.h"
#include "os/linux/window_properties.h"
#include "os/linux/x_batch.h"
#include "os/linux/x_connection.h"

namespace vh::os {

using namespace x11;

namespace {

// True when the window's _NET_WM_STATE atom list contains `state`; a window without a readable
// state list counts as not having it.
bool hasState(Display* d, Window w, const char* state) {
  auto states = longProperty(d, w, "_NET_WM_STATE", XA_ATOM);
  if (!states) return false;
  Atom wanted = atom(d, state);
  return std::find(states->begin(), states->end(), wanted) != states->end();
}

}  // namespace

// Only the display name is kept; every method asks threadDisplay for the calling thread's
// connection to it.
LinuxDesktop::LinuxDesktop(std::string displayName) : displayName_(std::move(displayName)) {}

LinuxDesktop::~LinuxDesktop() = default;

// Null when no connection can be had; the reason is dropped.
Display* LinuxDesktop::display() {
  return threadDisplay(displayName_).value_or(nullptr);
}

// `visit` returning false stops the walk. For [A, B, C] bottom to top, C is visited first.
Result<void> LinuxDesktop::EnumWindows(const std::function<bool(WindowHandle)>& visit) {
  auto d = threadDisplay(displayName_);
  if (!d) return failWrap("error calling EnumWindows", d.error());
  // Bottom to top, as the window manager keeps it; the Windows order is front to back.
  auto stacking = longProperty(*d, DefaultRootWindow(*d), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
  if (!stacking)
    return fail("error calling EnumWindows: the window manager publishes no window list");
  for (auto it = stacking->rbegin(); it != stacking->rend(); ++it)
    if (!visit(*it)) break;
  return {};
}

// Also false when there is no connection or the window can no longer be queried.
bool LinuxDesktop::IsWindowVisible(WindowHandle window) {
  Display* d = display();
  if (!d) return false;
  ErrorTrap trap(d);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(d, window, &attributes)) return false;
  // Windows on other desktops are unmapped; minimised ones carry the hidden state.
  return attributes.map_state == IsViewable && !hasState(d, window, "_NET_WM_STATE_HIDDEN");
}

// The EWMH UTF-8 title comes first. Only when it is absent is WM_NAME read and converted by
// legacyTitle, and its Xlib buffer is freed here.
Result<std::string> LinuxDesktop::GetWindowText(WindowHandle window) {
  auto d = threadDisplay(displayName_);
  if (!d) return std::unexpected(d.error());
  ErrorTrap trap(*d);
  auto title = byteProperty(*d, window, "_NET_WM_NAME", atom(*d, "UTF8_STRING"));
  if (!title) {
    XTextProperty property{};
    if (XGetWMName(*d, window, &property) && property.value) {
      title = legacyTitle(*d, property);
      XFree(property.value);
    }
  }
  // Checked after both reads, so an X error from either becomes a failure instead of an empty
  // title.
  if (trap.failed()) return failf("error reading the window title: {}", trap.message());
  return finishedTitle(title.value_or(""));
}

// The owner comes from the first source that knows it: the listener's cache (only once the
// listener has been started elsewhere), then _NET_WM_PID when non-zero, then pidFromServer. 0
// means no owner was found.
ProcessId LinuxDesktop::GetWindowThreadProcessId(WindowHandle window) {
  // A window a search has just listed needs no round trip.
  if (auto* l = startedListener_.load())
    if (ProcessId known = l->knownOwner(window)) return known;
  Display* d = display();
  if (!d) return 0;
  ErrorTrap trap(d);
  auto pid = longProperty(d, window, "_NET_WM_PID", XA_CARDINAL);
  if (pid && !pid->empty() && (*pid)[0] != 0) return static_cast<ProcessId>((*pid)[0]);
  // An X error on the property read ends the call with 0 instead of a further request to the
  // server.
  if (trap.failed()) return 0;
  return pidFromServer(d, window);
}

Result<Rect> LinuxDesktop::GetWindowRect(WindowHandle window) {
  auto d = threadDisplay(displayName_);
  if (!d) return std::unexpected(d.error());
  // The size, the position on the root and the frame in one round trip: the window tasks ask
  // this at every notice while they hold a window in place.
  xcb_connection_t* c = xcbOf(*d);
  auto id = static_cast<xcb_window_t>(window);
  // All three requests go out before any reply is awaited. Each reply call fills rawError only on
  // failure, so it is reset between them.
  auto geometryCookie = xcb_get_geometry(c, id);
  auto positionCookie =
      xcb_translate_coordinates(c, id, static_cast<xcb_window_t>(DefaultRootWindow(*d)), 0, 0);
  auto extentsCookie = askFrameExtents(*d, window);
  xcb_generic_error_t* rawError = nullptr;
  Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryCookie, &rawError));
  ErrorReply geometryError(rawError);
  rawError = nullptr;
  Reply<xcb_translate_coordinates_reply_t> position(
      xcb_translate_coordinates_reply(c, positionCookie, &rawError));
  ErrorReply positionError(rawError);
  // Missing extents count as zero, so an undecorated window's rectangle is its client area plus
  // border.
  FrameExtents e = frameExtentsOf(*d, extentsCookie).value_or(FrameExtents{});
  if (!geometry || !position) {
    const auto* error = geometryError ? geometryError.get() : positionError.get();
    return failf("error reading the window rectangle: {}",
                 error ? errorText(*d, *error) : std::string("no reply"));
  }
  // Example: a client at (100, 50) on the root, 800x600, border 0, with extents left 2, right 2,
  // top 30 and bottom 2, gives left 98, top 20, width 804 and height 632, so Rect{98, 20, 902,
  // 652}.
  long border = geometry->border_width;
  long outerLeft = position->dst_x - border - e.left;
  long outerTop = position->dst_y - border - e.top;
  long outerWidth = geometry->width + 2 * border + e.left + e.right;
  long outerHeight = geometry->height + 2 * border + e.top + e.bottom;
  return Rect{static_cast<int32_t>(outerLeft), static_cast<int32_t>(outerTop),
              static_cast<int32_t>(outerLeft + outerWidth),
              static_cast<int32_t>(outerTop + outerHeight)};
}

// True for windows typed as desktop or dock; a window with no type property is neither.
bool LinuxDesktop::IsShellWindow(WindowHandle window) {
  Display* d = display();
  if (!d) return false;
  ErrorTrap trap(d);
  auto types = longProperty(d, window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
  if (!types) return false;
  Atom desktop = atom(d, "_NET_WM_WINDOW_TYPE_DESKTOP"), dock = atom(d, "_NET_WM_WINDOW_TYPE_DOCK");
  return std::any_of(types->begin(), types->end(),
                     [&](unsigned long t) { return t == desktop || t == dock; });
}

}  // namespace vh::os
