#include "os/linux/desktop_choice.h"

#include <cstdlib>

#include "os/linux/gnome/missing_extension.h"
#include "os/linux/gnome/shell_desktop.h"
#include "os/linux/gnome/shell_hotkeys.h"
#include "os/linux/kwin/global_shortcuts.h"
#include "os/linux/kwin/kwin_desktop.h"
#include "os/linux/sway/desktop.h"
#include "os/linux/sway/hotkeys.h"
#include "os/linux/sway/session_probe.h"
#include "os/linux/wayland_session.h"
#include "os/linux/x11/desktop.h"
#include "os/linux/x11/hotkeys.h"

namespace vh::os {

ChosenDesktop chooseDesktop(const std::function<const char*(const char*)>& getEnvironment) {
  // A compositor that places native windows itself comes first, one branch each.
  if (auto socket = sway::answeringSocket(getEnvironment))
    return {std::make_unique<sway::SwayDesktop>(*socket),
            std::make_unique<sway::SwayHotkeyFacility>(*socket)};

  // KDE Plasma: KWin places native and XWayland windows alike through its scripts.
  const char* bus = getEnvironment("DBUS_SESSION_BUS_ADDRESS");
  if (isWaylandSession(getEnvironment) && bus && *bus) {
    if (auto kwin = KWinDesktop::connect(bus))
      return {std::move(*kwin), std::make_unique<KGlobalAccelHotkeyFacility>(bus)};
    // GNOME: GNOME Shell places windows through the program's own extension.
    if (auto shell = GnomeShellDesktop::connect(bus))
      return {std::move(*shell), std::make_unique<GnomeShellHotkeyFacility>(bus)};
  }
  // X11 through $DISPLAY; in a Wayland session that is XWayland, which reaches only the windows
  // of X11 programs, and the desktop's placement notice says so at start (in GNOME with the
  // steps that bring the extension in, and the offer to enable it).
  SessionLimits limits{x11PlacementNotice(getEnvironment), {}};
  if (isWaylandSession(getEnvironment) && bus && *bus && gnome::shellRunsWithoutExtension(bus)) {
    const char* display = getEnvironment("DISPLAY");
    limits.notice = gnome::missingExtensionNotice(display ? display : "");
    limits.enableExtension = [address = std::string(bus)] {
      return gnome::enableExtension(address);
    };
  }
  return {std::make_unique<LinuxDesktop>(std::string(), std::move(limits)),
          std::make_unique<X11HotkeyFacility>()};
}

ChosenDesktop chooseDesktop() {
  return chooseDesktop([](const char* name) -> const char* { return std::getenv(name); });
}

}  // namespace vh::os
