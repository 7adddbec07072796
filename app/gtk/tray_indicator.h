#pragma once
// The tray icon and its menu (Open, Manual, Settings, Exit) on libayatana-appindicator. With no
// tray host on the desktop there is no tray, and nothing is reported; the tray appears as soon as
// a host starts (a StatusNotifier watcher on the session bus, or an XEmbed system tray).

#include <array>
#include <atomic>
#include <optional>
#include <string>

#include <gtk/gtk.h>

#include "app/core/tray.h"
#include "app/gtk/desktop_notifications.h"
#include "app/page/tray_texts.h"
#include "app/services/framework.h"

namespace vh::gtk {

class IndicatorTray final : public Tray {
 public:
  // The tray acts on the window through the framework; manualUrl is the product manual's address.
  IndicatorTray(Framework& framework, std::string manualUrl);

  void setup() override;
  void relabel(const std::string& languageTag) override;
  void notify(const Notice& notice, const std::string& languageTag) override;

 private:
  enum Item { kOpen, kManual, kSettings, kExit };

  void build();
  // GTK thread: waits for a tray host to start, then builds the tray.
  void watchForTrayHost();
  void stopWatching();
  static void onWatcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self);
  static GdkFilterReturn onRootEvent(GdkXEvent* xevent, GdkEvent*, gpointer self);
  void apply(const tray::TrayTexts& texts);
  void clicked(Item item);
  static void onActivate(GtkMenuItem* widget, gpointer self);

  Framework& framework_;
  std::string manualUrl_;
  void* indicator_ = nullptr;          // AppIndicator*, GTK thread only
  std::array<GtkWidget*, 4> items_{};  // created and used on the GTK thread only
  guint watcherWatch_ = 0;             // GTK thread only
  bool watchingRoot_ = false;          // GTK thread only
  // The texts last asked for, for a menu built after they were (a late tray host).
  std::optional<tray::TrayTexts> texts_;  // GTK thread only
  std::atomic<bool> exited_{false};
  DesktopNotifications notifications_;
};

}  // namespace vh::gtk
