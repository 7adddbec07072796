#include "app/gtk/tray_indicator.h"

#include <filesystem>
#include <fstream>

#include <gdk/gdkx.h>
#include <libayatana-appindicator/app-indicator.h>

#include "app/gtk/app_icon.h"
#include "app/gtk/main_thread.h"
#include "app/page/notice_texts.h"
#include "app/page/page_assets.h"

namespace vh::gtk {
namespace {

// A desktop has a tray host when a StatusNotifier watcher is on the session bus or an XEmbed
// system tray owns its selection on our screen.
bool hasTrayHost() {
  if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", "org.kde.StatusNotifierWatcher"),
        G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    g_object_unref(bus);
    if (reply) {
      gboolean owned = FALSE;
      g_variant_get(reply, "(b)", &owned);
      g_variant_unref(reply);
      if (owned) return true;
    }
  }
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(x));
  return XGetSelectionOwner(x, XInternAtom(x, selection.c_str(), False)) != None;
}

// The indicator takes its icon from a folder by name: put the embedded image in one of ours.
std::string writeIconFolder() {
  std::filesystem::path folder =
      std::filesystem::path(g_get_user_runtime_dir()) / "vornhall" / "icons";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::filesystem::path file = folder / "vornhall-tray.png";
  std::filesystem::path temporary = folder / "vornhall-tray.png.tmp";
  std::string_view png = appIconPng();
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
  }
  std::filesystem::rename(temporary, file, ignored);
  return folder.string();
}

// On an XEmbed system tray the icon's window is mapped by the tray host, and GDK 3 then thaws
// updates of a window it never froze: a harmless assertion printed at every start. Only that
// message is dropped; every other one goes to the default handler.
void dropTrayMappingAssertion(const gchar* domain, GLogLevelFlags level, const gchar* message,
                              gpointer) {
  if (message &&
      std::string_view(message).find("gdk_window_thaw_toplevel_updates") != std::string_view::npos)
    return;
  g_log_default_handler(domain, level, message, nullptr);
}

std::optional<std::string_view> embeddedCatalogue(std::string_view code) {
  return page::findPageAsset("/src/locales/" + std::string(code) + ".json");
}

}  // namespace

IndicatorTray::IndicatorTray(Framework& framework, std::string manualUrl)
    : framework_(framework), manualUrl_(std::move(manualUrl)) {}

void IndicatorTray::setup() {
  postToMain([this] { build(); });
}

void IndicatorTray::relabel(const std::string& languageTag) {
  tray::TrayTexts texts = tray::translatedTrayTexts(languageTag, embeddedCatalogue);
  // Changes are applied on the GTK thread in the order they were asked for; before the menu
  // exists there is nothing to relabel.
  postToMain([this, texts = std::move(texts)] { apply(texts); });
}

void IndicatorTray::notify(const Notice& notice, const std::string& languageTag) {
  // The notification service needs no tray host: notices show on desktops without one too.
  tray::NoticeText text = tray::noticeText(notice, languageTag, embeddedCatalogue);
  bool failure =
      notice.kind == Notice::Kind::activationFailed || notice.kind == Notice::Kind::teardownFailed;
  notifications_.show(text.summary, text.body, failure);
}

void IndicatorTray::build() {
  if (indicator_) return;
  if (!hasTrayHost()) {
    watchForTrayHost();
    return;
  }
  stopWatching();
  static const guint filtered =
      g_log_set_handler("Gdk", G_LOG_LEVEL_CRITICAL, dropTrayMappingAssertion, nullptr);
  (void)filtered;
  std::string folder = writeIconFolder();
  AppIndicator* indicator = app_indicator_new_with_path(
      "vornhall", "vornhall-tray", APP_INDICATOR_CATEGORY_APPLICATION_STATUS, folder.c_str());
  app_indicator_set_title(indicator, "Vornhall");

  GtkWidget* menu = gtk_menu_new();
  tray::TrayTexts initial = tray::initialTrayTexts();
  const tray::ItemText* texts[] = {&initial.open, &initial.manual, &initial.settings,
                                   &initial.exit};
  for (int i = kOpen; i <= kExit; ++i) {
    if (i == kExit) gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
    GtkWidget* item = gtk_menu_item_new_with_label(texts[i]->title.c_str());
    gtk_widget_set_tooltip_text(item, texts[i]->tooltip.c_str());
    g_object_set_data(G_OBJECT(item), "vornhall-tray-item", GINT_TO_POINTER(i));
    g_signal_connect(item, "activate", G_CALLBACK(&IndicatorTray::onActivate), this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    items_[i] = item;
  }
  gtk_widget_show_all(menu);
  app_indicator_set_menu(indicator, GTK_MENU(menu));
  app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
  indicator_ = indicator;
  if (texts_) apply(*texts_);
}

void IndicatorTray::watchForTrayHost() {
  if (watcherWatch_ == 0) {
    watcherWatch_ = g_bus_watch_name(G_BUS_TYPE_SESSION, "org.kde.StatusNotifierWatcher",
                                     G_BUS_NAME_WATCHER_FLAGS_NONE,
                                     &IndicatorTray::onWatcherAppeared, nullptr, this, nullptr);
  }
  GdkDisplay* display = gdk_display_get_default();
  if (watchingRoot_ || !display || !GDK_IS_X11_DISPLAY(display)) return;
  // A system tray announces itself with a MANAGER message to the root window's structure
  // listeners.
  GdkWindow* root = gdk_get_default_root_window();
  gdk_window_set_events(
      root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_STRUCTURE_MASK));
  gdk_window_add_filter(root, &IndicatorTray::onRootEvent, this);
  watchingRoot_ = true;
}

void IndicatorTray::stopWatching() {
  if (watcherWatch_ != 0) g_bus_unwatch_name(watcherWatch_);
  watcherWatch_ = 0;
  if (watchingRoot_)
    gdk_window_remove_filter(gdk_get_default_root_window(), &IndicatorTray::onRootEvent, this);
  watchingRoot_ = false;
}

void IndicatorTray::onWatcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
  auto* tray = static_cast<IndicatorTray*>(self);
  postToMain([tray] { tray->build(); });
}

GdkFilterReturn IndicatorTray::onRootEvent(GdkXEvent* xevent, GdkEvent*, gpointer self) {
  auto* event = static_cast<XEvent*>(xevent);
  if (event->type != ClientMessage) return GDK_FILTER_CONTINUE;
  Display* x = event->xclient.display;
  if (event->xclient.message_type != XInternAtom(x, "MANAGER", False)) return GDK_FILTER_CONTINUE;
  std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(x));
  if (static_cast<Atom>(event->xclient.data.l[1]) == XInternAtom(x, selection.c_str(), False)) {
    auto* tray = static_cast<IndicatorTray*>(self);
    postToMain([tray] { tray->build(); });
  }
  return GDK_FILTER_CONTINUE;
}

void IndicatorTray::apply(const tray::TrayTexts& texts) {
  texts_ = texts;
  const tray::ItemText* wanted[] = {&texts.open, &texts.manual, &texts.settings, &texts.exit};
  for (int i = kOpen; i <= kExit; ++i) {
    if (!items_[i]) continue;
    gtk_menu_item_set_label(GTK_MENU_ITEM(items_[i]), wanted[i]->title.c_str());
    gtk_widget_set_tooltip_text(items_[i], wanted[i]->tooltip.c_str());
  }
}

void IndicatorTray::onActivate(GtkMenuItem* widget, gpointer self) {
  auto item =
      static_cast<Item>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "vornhall-tray-item")));
  static_cast<IndicatorTray*>(self)->clicked(item);
}

void IndicatorTray::clicked(Item item) {
  switch (item) {
    case kExit:
      // Exit quits once, however often it is chosen: the icon goes, then the program.
      if (exited_.exchange(true)) return;
      app_indicator_set_status(static_cast<AppIndicator*>(indicator_),
                               APP_INDICATOR_STATUS_PASSIVE);
      framework_.quit();
      return;
    case kSettings:
      framework_.showWindow();
      framework_.emitEvent("open_settings", nullptr);
      return;
    case kManual:
      framework_.openInBrowser(manualUrl_);
      return;
    case kOpen:
      framework_.showWindow();
      return;
  }
}

}  // namespace vh::gtk
