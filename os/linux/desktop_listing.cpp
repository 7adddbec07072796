// Listing every placeable window with its title and owner in one round trip: the requests for
// all windows go out together over XCB on the thread's Xlib connection, then the replies are
// collected (a second batch only for windows with nothing but the old WM_NAME). Owners are kept
// between listings; titles are read every time since they change.

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

#include "os/linux/desktop.h"
#include "os/linux/window_change_listener.h"
#include "os/linux/window_properties.h"
#include "os/linux/x_connection.h"

namespace vh::os {

using namespace x11;

namespace {

constexpr uint32_t titleLongs = 1 << 14;  // 64 KiB, far beyond any title

struct ReplyDeleter {
  void operator()(xcb_get_property_reply_t* reply) const { std::free(reply); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, ReplyDeleter>;

// The reply, or null when the property is missing, has another type or the window is gone.
PropertyReply replyOf(xcb_connection_t* c, xcb_get_property_cookie_t cookie, uint8_t format) {
  xcb_generic_error_t* error = nullptr;
  PropertyReply reply(xcb_get_property_reply(c, cookie, &error));
  std::free(error);
  if (!reply || reply->type == XCB_NONE || reply->format != format) return nullptr;
  return reply;
}

std::string_view bytesOf(const xcb_get_property_reply_t& reply) {
  return {static_cast<const char*>(xcb_get_property_value(&reply)),
          static_cast<size_t>(xcb_get_property_value_length(&reply))};
}

struct PendingWindow {
  WindowHandle handle;
  xcb_get_property_cookie_t name;
  std::optional<xcb_get_property_cookie_t> pid;  // only for windows whose owner is not known
};

}  // namespace

Result<std::vector<WindowFacts>> LinuxDesktop::listPlaceableWindows() {
  auto d = threadDisplay(displayName_);
  if (!d) return failWrap("error listing windows", d.error());
  // Every managed window: minimised ones and those on other desktops are listed too.
  auto stacking = longProperty(*d, DefaultRootWindow(*d), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
  if (!stacking) return fail("error listing windows: the window manager publishes no window list");

  xcb_connection_t* c = XGetXCBConnection(*d);
  const Atom name = atom(*d, "_NET_WM_NAME"), utf8 = atom(*d, "UTF8_STRING"),
             pidAtom = atom(*d, "_NET_WM_PID");
  std::map<WindowHandle, ProcessId> known;
  {
    std::lock_guard lock(ownersMu_);
    known = owners_;
  }
  std::vector<PendingWindow> pending;
  pending.reserve(stacking->size());
  // Front to back: the list runs bottom to top.
  for (auto it = stacking->rbegin(); it != stacking->rend(); ++it) {
    auto w = static_cast<xcb_window_t>(*it);
    PendingWindow p{*it, xcb_get_property(c, 0, w, name, utf8, 0, titleLongs), std::nullopt};
    if (!known.count(*it)) p.pid = xcb_get_property(c, 0, w, pidAtom, XA_CARDINAL, 0, 1);
    pending.push_back(p);
  }

  std::vector<WindowFacts> windows;
  windows.reserve(pending.size());
  std::map<WindowHandle, ProcessId> owners;
  for (const auto& p : pending) {
    WindowFacts facts{p.handle, {}, 0};
    if (auto title = replyOf(c, p.name, 8)) facts.title = finishedTitle(bytesOf(*title));
    if (!p.pid) {
      facts.pid = known[p.handle];
    } else if (auto pid = replyOf(c, *p.pid, 32); pid && pid->value_len > 0) {
      facts.pid = *static_cast<uint32_t*>(xcb_get_property_value(pid.get()));
    }
    windows.push_back(std::move(facts));
  }
  // Windows with only the old WM_NAME (xterm) in a second batch, when there are any.
  std::vector<std::pair<WindowFacts*, xcb_get_property_cookie_t>> legacy;
  for (auto& facts : windows)
    if (facts.title.empty())
      legacy.emplace_back(
          &facts, xcb_get_property(c, 0, static_cast<xcb_window_t>(facts.handle), XA_WM_NAME,
                                   XCB_GET_PROPERTY_TYPE_ANY, 0, titleLongs));
  for (auto& [facts, cookie] : legacy) {
    auto reply = replyOf(c, cookie, 8);
    if (!reply) continue;
    XTextProperty property{static_cast<unsigned char*>(xcb_get_property_value(reply.get())),
                           reply->type, 8, static_cast<unsigned long>(reply->value_len)};
    facts->title = finishedTitle(legacyTitle(*d, property));
  }
  // Rare: windows without _NET_WM_PID ask the server one at a time, once each.
  for (auto& facts : windows) {
    if (facts.pid == 0) facts.pid = pidFromServer(*d, facts.handle);
    if (facts.pid != 0) owners[facts.handle] = facts.pid;
  }
  std::lock_guard lock(ownersMu_);
  owners_ = std::move(owners);
  return windows;
}

x11::WindowChangeListener* LinuxDesktop::listener() {
  std::call_once(listenerStarted_,
                 [this] { listener_ = WindowChangeListener::start(displayName_); });
  return listener_.get();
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
