/*
 * Checks which EWMH hints the window manager lists in the root window's _NET_SUPPORTED property,
 * and names the window manager for error messages from the window that _NET_SUPPORTING_WM_CHECK
 * points to. Each call reads the root property again, while requireAnnounced reads it once for all
 * of its hints.
 */
#include "os/linux/x11/ewmh.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "os/linux/x11/x_connection.h"

namespace vh::os::x11 {

namespace {

std::vector<unsigned long> announcedHints(Display* display) {
  // A missing or unreadable property becomes an empty list, so every hint then counts as
  // unannounced.
  return longProperty(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM)
      .value_or(std::vector<unsigned long>{});
}

bool announcedIn(const std::vector<unsigned long>& hints, Display* display, const char* hint) {
  return std::find(hints.begin(), hints.end(), atom(display, hint)) != hints.end();
}

}  // namespace

Result<void> requireAnnounced(Display* display, std::initializer_list<const char*> hints) {
  auto announced = announcedHints(display);
  for (const char* hint : hints)
    if (!announcedIn(announced, display, hint))
      return failf("{} does not offer {}", windowManagerName(display), hint);
  return {};
}

bool announces(Display* display, const char* hint) {
  return announcedIn(announcedHints(display), display, hint);
}

std::string windowManagerName(Display* display) {
  auto check =
      longProperty(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (!check || check->empty()) return "the window manager";
  // The name is read from the check window, not from the root.
  auto name = byteProperty(display, (*check)[0], "_NET_WM_NAME", atom(display, "UTF8_STRING"));
  if (!name || name->empty()) return "the window manager";
  return "the window manager (" + *name + ")";
}

}  // namespace vh::os::x11
