#pragma once
// Reading a window's title and owner from what X11 stores, shared by the one-window calls and
// the batched listing of every window.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>
#include <string>

#include "os/types.h"

namespace vh::os::x11 {

// WM_NAME in whatever encoding the client chose (STRING, UTF8_STRING, compound text).
std::string legacyTitle(Display* display, const XTextProperty& property);
// The title as the program hands it on: valid UTF-8, at most 511 UTF-16 units.
std::string finishedTitle(std::string_view raw);
// The owner as the X server knows it (X-Resource), for windows without _NET_WM_PID; 0 when
// unknown.
ProcessId pidFromServer(Display* display, Window window);

}  // namespace vh::os::x11
