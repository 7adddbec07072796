#include "app/windows/notification_tray.h"

#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include "app/page/page_assets.h"

namespace vh::windows {
namespace {

using Titles = std::vector<std::string>;

// Collects what the tray reads back from its menu after each change.
class MenuReadings {
 public:
  NotificationTray::MenuReader reader() {
    return [this](const Titles& titles) {
      std::lock_guard lock(mu_);
      readings_.push_back(titles);
      changed_.notify_all();
    };
  }
  // The reading after `count` earlier ones, or nothing after a while.
  std::optional<Titles> next(size_t count) {
    std::unique_lock lock(mu_);
    if (!changed_.wait_for(lock, std::chrono::seconds(20),
                           [&] { return readings_.size() > count; }))
      return std::nullopt;
    return readings_[count];
  }

 private:
  std::mutex mu_;
  std::condition_variable changed_;
  std::vector<Titles> readings_;
};

tray::CatalogueSource embeddedCatalogues() {
  return [](std::string_view code) {
    return page::findPageAsset("/src/locales/" + std::string(code) + ".json");
  };
}

TEST(NotificationTray, MenuIsRelabelledInTheLanguageAskedFor) {
  MenuReadings readings;
  NotificationTray tray({}, embeddedCatalogues(), readings.reader());
  // Asked before the menu exists: applied once it does.
  tray.relabel("de");
  tray.setup();
  EXPECT_EQ(readings.next(0), (Titles{"Öffnen", "Handbuch", "Einstellungen", "-", "Beenden"}));
  const std::vector<std::pair<std::string, Titles>> cases = {
      {"es", {"Abrir", "Manual", "Configuración", "-", "Salir"}},
      {"nl", {"Openen", "Handleiding", "Instellingen", "-", "Afsluiten"}},
      {"pl", {"Otwórz", "Instrukcja", "Ustawienia", "-", "Wyjdź"}},
      // Anything that is not one of the other tables reads English.
      {"pt", {"Open", "Manual", "Settings", "-", "Exit"}},
      {"en", {"Open", "Manual", "Settings", "-", "Exit"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    tray.relabel(cases[i].first);
    EXPECT_EQ(readings.next(i + 1), cases[i].second) << cases[i].first;
  }
}

TEST(NotificationTray, ExitRunsOnceHoweverOftenItIsChosen) {
  std::mutex mu;
  std::condition_variable exited;
  int exits = 0, opens = 0;
  MenuReadings readings;
  NotificationTray tray({.open =
                             [&] {
                               std::lock_guard lock(mu);
                               ++opens;
                             },
                         .manual = [] {},
                         .settings = [] {},
                         .exit =
                             [&] {
                               std::lock_guard lock(mu);
                               ++exits;
                               exited.notify_all();
                             }},
                        embeddedCatalogues(), readings.reader());
  tray.setup();
  tray.relabel("en");
  ASSERT_TRUE(readings.next(0));
  // What the menu sends its window when an item is chosen.
  HWND window = FindWindowW(trayWindowClass, nullptr);
  ASSERT_NE(window, nullptr);
  SendMessageW(window, WM_COMMAND, trayOpen, 0);
  SendMessageW(window, WM_COMMAND, trayExit, 0);
  SendMessageW(window, WM_COMMAND, trayExit, 0);
  std::unique_lock lock(mu);
  ASSERT_TRUE(exited.wait_for(lock, std::chrono::seconds(10), [&] { return exits > 0; }));
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(opens, 1);
}

}  // namespace
}  // namespace vh::windows
