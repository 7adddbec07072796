/*
 * Decides whether the session is Wayland and which start-up line describes window placement. The
 * environment is read through a supplied lookup function. The session is Wayland when
 * WAYLAND_DISPLAY is set or XDG_SESSION_TYPE says so.
 */
#include "os/linux/wayland_session.h"

#include "base/text.h"

namespace vh::os {
namespace {

constexpr std::string_view whatToDo =
    "To have a native Wayland program's window placed, run Vornhall in sway, KDE Plasma or GNOME "
    "with Vornhall's Shell extension enabled, start the program under XWayland (GDK_BACKEND=x11 "
    "for GTK, QT_QPA_PLATFORM=xcb for Qt, --ozone-platform=x11 for Electron), or log in to an "
    "X11 session. Launching, health checks and teardown work for every program.";

}  // namespace

bool isWaylandSession(const std::function<const char*(const char*)>& getEnvironment) {
  const char* display = getEnvironment("WAYLAND_DISPLAY");
  const char* type = getEnvironment("XDG_SESSION_TYPE");
  // The comparison is lowercased, so "Wayland" or "WAYLAND" also count.
  return (display && *display) || (type && toLower(type) == "wayland");
}

// Four cases follow. The first is DISPLAY set outside Wayland, a plain X11 session. The second is
// DISPLAY set inside Wayland, meaning XWayland. The third is Wayland without DISPLAY, and the
// fourth is no desktop at all.
std::string x11PlacementNotice(const std::function<const char*(const char*)>& getEnvironment) {
  const char* display = getEnvironment("DISPLAY");
  bool hasDisplay = display && *display;
  bool wayland = isWaylandSession(getEnvironment);
  if (hasDisplay && !wayland)
    return "Windows are placed through X11 (DISPLAY " + std::string(display) + ").";
  if (hasDisplay)
    return "Wayland session: windows are placed through X11 (XWayland), so only X11 (XWayland) "
           "windows can be placed; windows of native Wayland programs stay where the compositor "
           "puts them. " +
           std::string(whatToDo);
  if (wayland)
    return "Wayland session: no desktop can place windows here (this compositor offers no "
           "interface Vornhall uses, and DISPLAY is not set for XWayland). " +
           std::string(whatToDo);
  return "No desktop to place windows on: neither sway's IPC socket (SWAYSOCK), KWin or GNOME "
         "Shell with Vornhall's extension on the session bus nor an X server (DISPLAY) was found. "
         "Launching, health checks and teardown work for every program.";
}

}  // namespace vh::os
