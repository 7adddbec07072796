#include "app/gtk/desktop_notifications.h"

#include <gio/gio.h>

namespace vh::gtk {
namespace {

constexpr int kCallLimitMs = 5000;

}  // namespace

void DesktopNotifications::show(const std::string& summary, const std::string& body, bool failure) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return;
  uint32_t replaces = 0;
  {
    std::lock_guard lock(mu_);
    replaces = lastId_;
  }
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  // The desktop entry gives the notification the program's name and icon in the desktop's list.
  g_variant_builder_add(&hints, "{sv}", "desktop-entry",
                        g_variant_new_string("org.vornhall.Vornhall"));
  g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(failure ? 2 : 1));
  // Texts travel as D-Bus strings: markup the service may read in a body is escaped.
  gchar* escapedBody = g_markup_escape_text(body.c_str(), -1);
  GVariant* arguments =
      g_variant_new("(susssasa{sv}i)", "Vornhall", replaces, "org.vornhall.Vornhall",
                    summary.c_str(), escapedBody, nullptr, &hints, -1);
  g_free(escapedBody);
  g_dbus_connection_call(
      bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
      "org.freedesktop.Notifications", "Notify", arguments, G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, kCallLimitMs, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer self) {
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
        if (reply == nullptr) return;  // no service: nothing to show, nothing to say
        guint32 id = 0;
        g_variant_get(reply, "(u)", &id);
        g_variant_unref(reply);
        static_cast<DesktopNotifications*>(self)->remember(id);
      },
      this);
  g_object_unref(bus);
}

void DesktopNotifications::remember(uint32_t id) {
  std::lock_guard lock(mu_);
  lastId_ = id;
}

}  // namespace vh::gtk
