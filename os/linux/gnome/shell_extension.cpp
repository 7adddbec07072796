/*
 * Calls the Shell extension's bus methods and reads their replies into the desktop's records.
 * callExtension tells the extension's own refusals apart from an extension that is absent or
 * silent. readWindowListing and readMonitors only unpack replies whose type the bus has already
 * checked. acceleratorFor writes a hotkey as Shell accelerator text.
 */
#include "os/linux/gnome/shell_extension.h"

#include <algorithm>

#include "os/linux/keysym_names.h"

namespace vh::os::gnome {

Result<OwnedVariant> callExtension(kwin::KWinBus& bus, const char* method, GVariant* arguments,
                                   const char* replyType, int timeoutMs) {
  GError* error = nullptr;
  // NO_AUTO_START keeps the bus from starting anything for the name, so an absent extension fails
  // at once. A non-null reply type makes GDBus reject replies of any other type.
  GVariant* reply = g_dbus_connection_call_sync(
      bus.connection(), extensionBusName, extensionPath, extensionInterface, method, arguments,
      replyType ? G_VARIANT_TYPE(replyType) : nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs,
      nullptr, &error);
  if (reply) return OwnedVariant(reply);
  bool refused = false;
  // Only an error whose remote name begins with the extension's interface name was raised by the
  // extension itself. A missing owner, a timeout or a bus error counts as no answer.
  if (char* remote = g_dbus_error_get_remote_error(error)) {
    refused = std::string_view(remote).starts_with(extensionInterface);
    g_free(remote);
  }
  // Stripping drops the remote error-name prefix, so the message keeps only the reason text.
  g_dbus_error_strip_remote_error(error);
  std::string message = error->message;
  g_error_free(error);
  if (refused) return fail("GNOME Shell answered: " + message);
  return failf("Vornhall's GNOME Shell extension did not answer {}: {}", method, message);
}

ShellListing readWindowListing(GVariant* reply) {
  ShellListing listing;
  guint64 focused = 0;
  GVariantIter* windows = nullptr;
  g_variant_get(reply, "(ita(tussiiiibiibb))", &listing.activeWorkspace, &focused, &windows);
  listing.focused = focused;
  guint64 id = 0;
  guint32 pid = 0;
  const char* wmClass = nullptr;
  const char* title = nullptr;
  gint32 x = 0, y = 0, width = 0, height = 0, workspace = 0, monitor = 0;
  gboolean minimised = FALSE, shell = FALSE, hidden = FALSE;
  // The &s strings are borrowed from the reply and stay valid only while it lives; the title is
  // copied into the entry at once.
  while (g_variant_iter_next(windows, "(tu&s&siiiibiibb)", &id, &pid, &wmClass, &title, &x, &y,
                             &width, &height, &minimised, &workspace, &monitor, &shell, &hidden)) {
    ShellWindow entry;
    entry.window.handle = id;
    entry.window.pid = pid;
    entry.window.title = title;
    // A negative size from the Shell becomes 0, so the rectangle is never inverted.
    entry.window.outer = Rect::atCorner(x, y, std::max(width, 0), std::max(height, 0));
    entry.window.shell = shell;
    entry.hidden = hidden;
    // Hidden wins over minimised, which wins over another workspace. With active workspace 0, a
    // window on workspace 2 is onOtherDesktop, while workspace -1 (all workspaces) keeps the
    // default state.
    if (hidden)
      entry.window.state = WindowState::hiddenBySystem;
    else if (minimised)
      entry.window.state = WindowState::minimised;
    else if (workspace >= 0 && workspace != listing.activeWorkspace)
      entry.window.state = WindowState::onOtherDesktop;
    listing.windows.push_back(std::move(entry));
  }
  g_variant_iter_free(windows);
  return listing;
}

std::vector<RawMonitor> readMonitors(GVariant* reply) {
  std::vector<RawMonitor> monitors;
  GVariantIter* entries = nullptr;
  g_variant_get(reply, "(a(iiiibd))", &entries);
  gint32 x = 0, y = 0, width = 0, height = 0;
  gboolean primary = FALSE;
  double scale = 1;
  while (g_variant_iter_next(entries, "(iiiibd)", &x, &y, &width, &height, &primary, &scale))
    monitors.push_back({x, y, width, height, primary != FALSE});
  g_variant_iter_free(entries);
  return monitors;
}

// Modifiers always come in the order Super, Control, Alt, Shift, whatever their order in the
// hotkey. Control+Shift with the letter e gives "<Control><Shift>e".
std::string acceleratorFor(const Hotkey& hotkey) {
  std::string key = keysymName(hotkey.key);
  if (key.empty()) return {};
  std::string accelerator;
  if (hotkey.modifiers.has(HotkeyModifier::Super)) accelerator += "<Super>";
  if (hotkey.modifiers.has(HotkeyModifier::Control)) accelerator += "<Control>";
  if (hotkey.modifiers.has(HotkeyModifier::Alt)) accelerator += "<Alt>";
  if (hotkey.modifiers.has(HotkeyModifier::Shift)) accelerator += "<Shift>";
  return accelerator + key;
}

}  // namespace vh::os::gnome
