/*
 * Handles a GNOME session where the Shell runs without the program's extension. It detects that
 * state, words the start-up notice for it, and asks the Shell to enable the extension. Both
 * shellRunsWithoutExtension and enableExtension open their own connection to the bus at the given
 * address. Enabling waits up to enableTimeoutMs for the Shell's boolean answer and turns false
 * into an error.
 */
#include "os/linux/gnome/missing_extension.h"

#include <fmt/format.h>

#include "os/linux/gnome/shell_extension.h"

namespace vh::os::gnome {

namespace {

// Enabling runs the extension's own start when the Shell knows it already.
constexpr int enableTimeoutMs = 10000;

}  // namespace

bool shellRunsWithoutExtension(const std::string& busAddress) {
  auto bus = kwin::KWinBus::connect(busAddress);
  // Returns false when the bus cannot be reached or the Shell is absent. Only a Shell that is
  // present while the extension's name is missing counts.
  return bus && (*bus)->nameHasOwner(shellBusName) && !(*bus)->nameHasOwner(extensionBusName);
}

std::string missingExtensionNotice(const std::string& display) {
  // With DISPLAY empty, no X11 window is reachable at all. Otherwise only XWayland windows can be
  // placed.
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

Result<void> enableExtension(const std::string& busAddress) {
  auto bus = kwin::KWinBus::connect(busAddress);
  if (!bus) return std::unexpected(bus.error());
  auto answer =
      (*bus)->call(shellBusName, shellPath, shellExtensionsInterface, "EnableExtension",
                   g_variant_new("(s)", extensionUuid), G_VARIANT_TYPE("(b)"), enableTimeoutMs);
  if (!answer) return std::unexpected(answer.error());
  OwnedVariant reply(*answer);
  gboolean enabled = FALSE;
  // The Shell answers with a single boolean; false means it refused to enable the extension, not
  // that the call failed.
  g_variant_get(reply.get(), "(b)", &enabled);
  if (!enabled)
    return failf(
        "GNOME Shell did not enable the extension {}: it is not installed, or GNOME Shell "
        "cannot enable it in this session",
        extensionUuid);
  return {};
}

}  // namespace vh::os::gnome
