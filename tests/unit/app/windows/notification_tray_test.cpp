#include "app/windows/notification_tray.h"

#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include "app/page/page_assets.h"
#include "app/windows/notice_balloon.h"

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

// Starts the tray and gives its window once its menu is complete, or none.
HWND startedTrayWindow(NotificationTray& tray, MenuReadings& readings) {
  tray.setup();
  tray.relabel("en");
  if (!readings.next(0)) return nullptr;
  return FindWindowW(trayWindowClass, nullptr);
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
  // What the menu sends its window when an item is chosen.
  HWND window = startedTrayWindow(tray, readings);
  ASSERT_NE(window, nullptr);
  SendMessageW(window, WM_COMMAND, trayOpen, 0);
  SendMessageW(window, WM_COMMAND, trayExit, 0);
  SendMessageW(window, WM_COMMAND, trayExit, 0);
  std::unique_lock lock(mu);
  ASSERT_TRUE(exited.wait_for(lock, std::chrono::seconds(10), [&] { return exits > 0; }));
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(opens, 1);
}

TEST(NotificationTray, NoticesGoToTheIconsBalloonInTheLanguageAskedFor) {
  MenuReadings readings;
  NotificationTray tray({}, embeddedCatalogues(), readings.reader());
  std::mutex mu;
  std::vector<std::pair<NOTIFYICONDATAW, bool>> balloons;
  tray.readBalloons([&](const NOTIFYICONDATAW& balloon, bool taken) {
    std::lock_guard lock(mu);
    balloons.emplace_back(balloon, taken);
  });
  // Before the icon exists there is nowhere to show a notice.
  tray.notify({Notice::Kind::activated, "Early", ""}, "en");
  ASSERT_NE(startedTrayWindow(tray, readings), nullptr);
  tray.notify({Notice::Kind::activated, "Dev", ""}, "de");
  tray.notify({Notice::Kind::teardownFailed, "Dev", "teardown command failed: exit status 1"},
              "en");
  std::lock_guard lock(mu);
  ASSERT_EQ(balloons.size(), 2u);
  // Wine's notification area takes a balloon for an icon it holds, as Windows does.
  EXPECT_TRUE(balloons[0].second);
  EXPECT_TRUE(balloons[0].first.uFlags & NIF_INFO);
  EXPECT_EQ(std::wstring(balloons[0].first.szInfoTitle), L"Vornhall");
  EXPECT_EQ(std::wstring(balloons[0].first.szInfo), L"Dev ist aktiv");
  EXPECT_EQ(balloons[0].first.dwInfoFlags, static_cast<DWORD>(NIIF_INFO));
  EXPECT_EQ(std::wstring(balloons[1].first.szInfoTitle), L"Dev was not torn down completely");
  EXPECT_EQ(std::wstring(balloons[1].first.szInfo), L"teardown command failed: exit status 1");
  EXPECT_EQ(balloons[1].first.dwInfoFlags, static_cast<DWORD>(NIIF_ERROR));
}

TEST(NoticeBalloon, LongTextsAreCutToTheFieldsWithoutSplittingACharacter) {
  NOTIFYICONDATAW data{};
  // 62 letters and a character outside the basic plane (two UTF-16 units) that would end at 64.
  std::string title = std::string(62, 'a') + "\xF0\x9F\x98\x80";
  fillBalloon(data, {title, std::string(300, 'b')}, true);
  EXPECT_EQ(std::wstring(data.szInfoTitle), std::wstring(62, L'a'));
  EXPECT_EQ(std::wstring(data.szInfo), std::wstring(255, L'b'));
}

// Counts what the tray asks of the notification area; the first `refusals` additions fail, as
// they do while Explorer is not ready at sign-in.
class NotificationArea {
 public:
  explicit NotificationArea(int refusals) : refusals_(refusals) {}
  NotificationTray::Notify notify() {
    return [this](DWORD message, NOTIFYICONDATAW&) {
      std::lock_guard lock(mu_);
      if (message == NIM_ADD) ++adds_;
      bool accepted = message != NIM_ADD || adds_ > refusals_;
      if (message == NIM_ADD && accepted) shown_ = true;
      changed_.notify_all();
      return accepted && message != NIM_MODIFY;
    };
  }
  bool waitShown() {
    std::unique_lock lock(mu_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return shown_; });
  }
  int adds() {
    std::lock_guard lock(mu_);
    return adds_;
  }

 private:
  std::mutex mu_;
  std::condition_variable changed_;
  int refusals_;
  int adds_ = 0;
  bool shown_ = false;
};

TEST(NotificationTray, AnIconTheNotificationAreaRefusesIsAddedAgainUntilItIsTaken) {
  NotificationArea area(2);
  MenuReadings readings;
  NotificationTray tray({}, embeddedCatalogues(), readings.reader(), area.notify());
  HWND window = startedTrayWindow(tray, readings);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(area.waitShown());
  EXPECT_EQ(area.adds(), 3);
  // A taskbar made again (Explorer restarted) gets the icon again.
  SendMessageW(window, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_EQ(area.adds(), 4);
}

TEST(NotificationTray, SigningOutRunsTheEndOfSessionActionBeforeAnswering) {
  int ends = 0;
  MenuReadings readings;
  NotificationTray tray(
      {.open = {}, .manual = {}, .settings = {}, .exit = {}, .endSession = [&] { ++ends; }},
      embeddedCatalogues(), readings.reader());
  HWND window = startedTrayWindow(tray, readings);
  ASSERT_NE(window, nullptr);
  // Sent, so the action has run by the time the answer comes back.
  EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, 0), TRUE);
  EXPECT_EQ(ends, 1);
  SendMessageW(window, WM_ENDSESSION, FALSE, 0);  // the sign-out was cancelled
  EXPECT_EQ(ends, 1);
  SendMessageW(window, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace vh::windows
