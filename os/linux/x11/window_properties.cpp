/*
 * Turns raw X11 window data into program values: WM_NAME bytes become UTF-8 by their declared
 * encoding, titles are sanitized and capped, and a window's process comes from the X-Resource
 * extension.
 */
#include "os/linux/x11/window_properties.h"

#include <X11/Xatom.h>
#include <X11/extensions/XRes.h>

#include "base/text.h"
#include "os/linux/x11/title_text.h"
#include "os/linux/x11/x_connection.h"

namespace vh::os::x11 {

namespace {

constexpr size_t titleUnits = 511;  // what a 512-unit buffer holds besides its terminator

}  // namespace

std::string legacyTitle(Display* display, const XTextProperty& property) {
  std::string_view raw(reinterpret_cast<const char*>(property.value), property.nitems);
  if (property.encoding == XA_STRING) return latin1ToUtf8(raw);
  if (property.encoding == atom(display, "UTF8_STRING")) return std::string(raw);
  std::string text;
  char** list = nullptr;
  int count = 0;
  // Other encodings such as compound text go through Xlib, which takes a non-const pointer, hence
  // the copy; a failed conversion leaves the title empty.
  XTextProperty copy = property;
  if (Xutf8TextPropertyToTextList(display, &copy, &list, &count) >= Success && list) {
    for (int i = 0; i < count; ++i) text += list[i];
    XFreeStringList(list);
  }
  return text;
}

std::string finishedTitle(std::string_view raw) {
  return truncateUtf16(sanitizeUtf8(raw), titleUnits);
}

ProcessId pidFromServer(Display* display, Window window) {
  XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
  long count = 0;
  XResClientIdValue* ids = nullptr;
  // Held across both the query and the freeing of its result, so that XCloseDisplay on another
  // thread cannot free the extension's per-display state in between.
  auto extensionLock = lockExtensionState();
  ProcessId pid = 0;
  if (XResQueryClientIds(display, 1, &spec, &count, &ids) == Success) {
    for (long i = 0; i < count && pid == 0; ++i) {
      pid_t value = XResGetClientPid(&ids[i]);
      if (value > 0) pid = static_cast<ProcessId>(value);
    }
    XResClientIdsDestroy(count, ids);
  }
  return pid;
}

}  // namespace vh::os::x11
