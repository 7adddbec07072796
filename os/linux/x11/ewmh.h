#pragma once
// The EWMH words the X11 desktop's requests share, and which hints the window manager
// announces (_NET_SUPPORTED): a request the window manager does not announce would be ignored
// without a word, so it is refused with an error that names what is missing.

#include <X11/Xlib.h>

#include <initializer_list>
#include <string>

#include "base/error.h"

namespace vh::os::x11 {

// The source indication of a request made on the user's behalf, as a pager makes it; window
// managers honour it where they would refuse an application's own request.
inline constexpr long sourcePager = 2;
// The actions of a _NET_WM_STATE request.
inline constexpr long stateRemove = 0;
inline constexpr long stateAdd = 1;
// _NET_WM_DESKTOP's value for a window shown on every virtual desktop.
inline constexpr unsigned long allDesktops = 0xFFFFFFFF;

// Nothing when the window manager announces every one of `hints`; otherwise an error naming
// the window manager and the first hint it lacks.
Result<void> requireAnnounced(Display* display, std::initializer_list<const char*> hints);
// Whether the window manager announces the hint.
bool announces(Display* display, const char* hint);
// "the window manager (Openbox)" with the name it gives itself, for errors a user reads;
// "the window manager" when it gives none.
std::string windowManagerName(Display* display);

}  // namespace vh::os::x11
