/*
 * Queues property requests on the XCB side of the Xlib connection and reads their replies later,
 * so several requests cost one round trip; replies are freed through PropertyReply.
 */
#include "os/linux/x11/x_batch.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>

#include "os/linux/x11/x_connection.h"

namespace vh::os::x11 {

xcb_connection_t* xcbOf(Display* display) {
  return XGetXCBConnection(display);
}

xcb_get_property_cookie_t askProperty(xcb_connection_t* c, Window w, Atom property, Atom type,
                                      uint32_t longs) {
  // Reads from offset 0 for up to `longs` 32-bit units; the 0 leaves the property in place instead
  // of deleting it.
  return xcb_get_property(c, 0, static_cast<xcb_window_t>(w), property, type, 0, longs);
}

PropertyReply replyOf(xcb_connection_t* c, xcb_get_property_cookie_t cookie, uint8_t format) {
  xcb_generic_error_t* error = nullptr;
  PropertyReply reply(xcb_get_property_reply(c, cookie, &error));
  // The error is discarded, so a vanished window yields a null reply.
  std::free(error);
  if (!reply || reply->type == XCB_NONE || reply->format != format) return nullptr;
  return reply;
}

std::string_view bytesOf(const xcb_get_property_reply_t& reply) {
  return {static_cast<const char*>(xcb_get_property_value(&reply)),
          static_cast<size_t>(xcb_get_property_value_length(&reply))};
}

std::vector<uint32_t> longsOf(const PropertyReply& reply) {
  if (!reply) return {};
  auto* items = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // value_len counts format-sized items, and callers pass replies checked for format 32.
  return {items, items + reply->value_len};
}

std::string errorText(Display* display, const xcb_generic_error_t& error) {
  char text[256] = {};
  XGetErrorText(display, error.error_code, text, sizeof text);
  return text;
}

xcb_get_property_cookie_t askFrameExtents(Display* display, Window w) {
  return askProperty(xcbOf(display), w, atom(display, "_NET_FRAME_EXTENTS"), XA_CARDINAL, 4);
}

std::optional<FrameExtents> frameExtentsOf(Display* display, xcb_get_property_cookie_t cookie) {
  auto values = longsOf(replyOf(xcbOf(display), cookie, 32));
  // Any count other than four, including a missing property, gives nothing.
  if (values.size() != 4) return std::nullopt;
  return FrameExtents{values[0], values[1], values[2], values[3]};
}

}  // namespace vh::os::x11
