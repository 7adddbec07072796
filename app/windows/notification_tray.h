#pragma once
// The tray icon in the notification area (Shell_NotifyIconW) and its menu: Open, Manual,
// Settings, a separator and Exit. It runs on a thread of its own with its own hidden window; a
// left click opens the page window, a right click shows the menu. At sign-in the program may
// start before Explorer's notification area: an icon that cannot be added yet is tried again
// every few seconds for a while, and added again whenever the taskbar is (re)created.

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/core/tray.h"
#include "app/page/tray_texts.h"
#include "os/windows/win32.h"

namespace vh::windows {

// The menu's command identifiers: what the menu sends its window when an item is chosen.
enum TrayCommand : UINT { trayOpen = 1, trayManual, traySettings, trayExit };

// The tray window's class, by which a test finds it.
inline constexpr wchar_t trayWindowClass[] = L"Vornhall.Tray";

class NotificationTray final : public Tray {
 public:
  struct Actions {
    std::function<void()> open;
    std::function<void()> manual;
    std::function<void()> settings;
    // Runs once, after the icon is gone, however often Exit is chosen.
    std::function<void()> exit;
    // The user signs out or the machine shuts down: runs on the tray thread before the process
    // may be ended, so what must be kept is written here.
    std::function<void()> endSession = {};
  };
  // Shell_NotifyIconW, unless a test gives another.
  using Notify = std::function<bool(DWORD message, NOTIFYICONDATAW& data)>;
  // Gets the menu's titles, read back from the menu after every change ("-" for the separator).
  using MenuReader = std::function<void(const std::vector<std::string>& titles)>;

  NotificationTray(Actions actions, tray::CatalogueSource catalogues, MenuReader menuRead = {},
                   Notify notify = {});
  ~NotificationTray() override;
  NotificationTray(const NotificationTray&) = delete;
  NotificationTray& operator=(const NotificationTray&) = delete;

  // Starts the tray thread and returns at once. Without a notification area there is no tray,
  // and nothing is reported.
  void setup() override;
  // Any thread: the menu is relabelled on the tray thread, at once when it exists, otherwise as
  // soon as it does.
  void relabel(const std::string& languageTag) override;
  // Any thread: the notice as the icon's balloon; nothing without a notification area.
  void notify(const Notice& notice, const std::string& languageTag) override;
  // Gets every balloon given to the notification area and whether it took it.
  using BalloonReader = std::function<void(const NOTIFYICONDATAW& balloon, bool taken)>;
  void readBalloons(BalloonReader reader) { balloonRead_ = std::move(reader); }
  // Any thread: what Exit in the menu does (the icon goes, then the exit action, once).
  void exit();

 private:
  void run();
  bool create();
  void addIcon(HWND window);
  void retryAddIcon(HWND window);
  void applyPending();
  void showMenu();
  void command(UINT id);
  std::vector<std::string> menuTitles() const;
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  Actions actions_;
  tray::CatalogueSource catalogues_;
  MenuReader menuRead_;
  BalloonReader balloonRead_;
  Notify notify_;
  std::thread thread_;
  // Tray thread only, after create().
  HMENU menu_ = nullptr;
  HICON icon_ = nullptr;
  UINT taskbarCreated_ = 0;
  int addAttempts_ = 0;
  // Published once the window and its menu are complete.
  std::atomic<HWND> window_{nullptr};
  std::mutex pendingMu_;
  std::optional<tray::TrayTexts> pending_;  // under pendingMu_
  std::atomic<bool> exited_{false};
};

}  // namespace vh::windows
