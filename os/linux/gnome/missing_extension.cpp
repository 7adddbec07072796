#include "os/linux/gnome/missing_extension.h"

#include <fmt/format.h>

#include "os/linux/gnome/shell_extension.h"

namespace vh::os::gnome {

bool shellRunsWithoutExtension(const std::string& busAddress) {
  auto bus = kwin::KWinBus::connect(busAddress);
  return bus && (*bus)->nameHasOwner(shellBusName) && !(*bus)->nameHasOwner(extensionBusName);
}

std::string missingExtensionNotice(const std::string& display) {
  std::string placed =
      display.empty() ? "no window can be placed (DISPLAY is not set for XWayland)"
                      : fmt::format(
                            "only X11 (XWayland) windows can be placed (DISPLAY {}); windows of "
                            "native Wayland programs stay where GNOME Shell puts them",
                            display);
  return fmt::format(
      "GNOME Shell runs without Vornhall's extension: {}. To have every window placed: 1. "
      "install or update the extension (the vornhall package puts it in "
      "/usr/share/gnome-shell/extensions/{}/), 2. enable it: gnome-extensions enable {} (or in "
      "the Extensions app), 3. log out and log in again. Launching, health checks and teardown "
      "work for every program.",
      placed, extensionUuid, extensionUuid);
}

}  // namespace vh::os::gnome
