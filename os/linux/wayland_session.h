#pragma once
// Whether the program runs in a Wayland session, where only X11 (XWayland) windows can be
// placed by another program.

#include <functional>
#include <string>

namespace vh::os {

// Whether WAYLAND_DISPLAY is set or XDG_SESSION_TYPE says "wayland".
bool isWaylandSession(const std::function<const char*(const char*)>& getEnvironment);

// The line that tells the user what a Wayland session allows, or "" outside one. A session is
// Wayland when WAYLAND_DISPLAY is set or XDG_SESSION_TYPE says "wayland".
std::string waylandSessionNotice(const std::function<const char*(const char*)>& getEnvironment);

}  // namespace vh::os
