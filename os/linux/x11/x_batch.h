#pragma once
// Requests sent on the XCB side of an Xlib connection: several go out before the first reply is
// awaited, so reading a few properties and the geometry of a window costs one round trip instead
// of one each. Errors come back with the reply and never reach the Xlib error handler.

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vh::os::x11 {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;
using PropertyReply = Reply<xcb_get_property_reply_t>;
using ErrorReply = Reply<xcb_generic_error_t>;

xcb_connection_t* xcbOf(Display* display);

xcb_get_property_cookie_t askProperty(xcb_connection_t* c, Window w, Atom property, Atom type,
                                      uint32_t longs);
// The reply, or null when the property is missing, has another type or format, or the window
// is gone.
PropertyReply replyOf(xcb_connection_t* c, xcb_get_property_cookie_t cookie, uint8_t format);
std::string_view bytesOf(const xcb_get_property_reply_t& reply);
// The items of a 32-bit property; empty for a null reply.
std::vector<uint32_t> longsOf(const PropertyReply& reply);

// The server's text for a failed request, such as "BadWindow (invalid Window parameter)".
std::string errorText(Display* display, const xcb_generic_error_t& error);

// The frame a window manager added around a client, as _NET_FRAME_EXTENTS gives it; nothing
// while it gives none.
struct FrameExtents {
  long left = 0, right = 0, top = 0, bottom = 0;
};
xcb_get_property_cookie_t askFrameExtents(Display* display, Window w);
std::optional<FrameExtents> frameExtentsOf(Display* display, xcb_get_property_cookie_t cookie);

}  // namespace vh::os::x11
