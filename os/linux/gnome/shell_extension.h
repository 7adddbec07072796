#pragma once
// What the program's GNOME Shell extension (gnome-extension/ in the source tree) offers on the
// session bus, and its replies read into the desktop's records. The extension's interface name
// carries its version: a later, incompatible one gets a new name, and this program keeps asking
// for the one it knows. The bus checks every reply's type against the one asked for, so the
// readers here only take values apart.

#include <gio/gio.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "os/desktop.h"
#include "os/hotkey.h"
#include "os/linux/kwin/kwin_bus.h"

namespace vh::os::gnome {

inline constexpr const char* extensionUuid = "vornhall@vornhall.example";
inline constexpr const char* extensionBusName = "org.vornhall.ShellExtension";
inline constexpr const char* extensionPath = "/org/vornhall/ShellExtension";
inline constexpr const char* extensionInterface = "org.vornhall.ShellExtension1";
// GNOME Shell's own name, which tells a GNOME session whether or not the extension runs.
inline constexpr const char* shellBusName = "org.gnome.Shell";
// The Shell's own interface for extensions (EnableExtension, DisableExtension, ...).
inline constexpr const char* shellPath = "/org/gnome/Shell";
inline constexpr const char* shellExtensionsInterface = "org.gnome.Shell.Extensions";

// The extension's refusal of a combination that is held.
inline constexpr std::string_view alreadyTaken =
    "GNOME Shell answered: the combination is already taken";

// The reply types of the methods that answer with values.
inline constexpr const char* windowListingType = "(ita(tussiiiibiibb))";
inline constexpr const char* monitorListingType = "(a(iiiibd))";

struct VariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
using OwnedVariant = std::unique_ptr<GVariant, VariantUnref>;

// One call to the extension, waiting at most `timeoutMs`. What the extension refused comes back
// as "GNOME Shell answered: <its reason>"; an extension that is not there or does not answer as
// an error that says so. `arguments` may be null; a floating one is consumed.
Result<OwnedVariant> callExtension(kwin::KWinBus& bus, const char* method, GVariant* arguments,
                                   const char* replyType = nullptr, int timeoutMs = 3000);

struct ShellWindow {
  ListedWindow window;  // the handle is the Shell's own window id
  bool hidden = false;
};

struct ShellListing {
  int32_t activeWorkspace = 0;  // from 0
  WindowHandle focused = 0;
  std::vector<ShellWindow> windows;  // front to back
};

// A ListWindows reply: a window on a workspace other than the active one (and not on all of
// them) is on another desktop.
ShellListing readWindowListing(GVariant* reply);
// A ListMonitors reply, in the Shell's order with its primary.
std::vector<RawMonitor> readMonitors(GVariant* reply);

// The combination as a GNOME Shell accelerator ("<Super><Control><Alt><Shift>e"); empty when the
// key has no name the Shell knows.
std::string acceleratorFor(const Hotkey& hotkey);

}  // namespace vh::os::gnome
