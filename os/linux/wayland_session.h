#pragma once
// What the console says at start about window placement when windows are placed through X11:
// in a Wayland session that is XWayland, where only X11 windows can be placed by another
// program, and the line says what the user can do about it.

#include <functional>
#include <string>

namespace vh::os {

// A session is Wayland when WAYLAND_DISPLAY is set or XDG_SESSION_TYPE says "wayland".
bool isWaylandSession(const std::function<const char*(const char*)>& getEnvironment);

// The start line for the X11 desktop: which desktop places windows, and outside a plain X11
// session what it cannot place and what the user can do.
std::string x11PlacementNotice(const std::function<const char*(const char*)>& getEnvironment);

}  // namespace vh::os
