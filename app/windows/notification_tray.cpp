/*
 * Runs the tray icon on a thread of its own: setup starts it, create builds a hidden window, the
 * menu and the icon, and run pumps messages until the window is destroyed. Other threads reach the
 * tray only through the atomic window handle and posted messages: relabel leaves texts under a
 * mutex and posts relabelMessage, exit posts WM_COMMAND, and the destructor posts WM_CLOSE and
 * joins. Adding the icon is retried on a timer and redone whenever the TaskbarCreated message
 * arrives.
 */
#include "app/windows/notification_tray.h"

#include <array>

#include "app/windows/notice_balloon.h"
#include "os/windows/wide_text.h"

namespace vh::windows {
namespace {

constexpr UINT iconMessage = WM_APP + 1;  // the icon's mouse notices
constexpr UINT relabelMessage = WM_APP + 2;
constexpr UINT iconId = 1;
constexpr int iconResource = 1;  // the program's icon in its resources
constexpr UINT_PTR addRetryTimer = 1;
constexpr UINT addRetryEveryMs = 2000;
// 90 tries every 2000 ms is 180 seconds of retrying.
constexpr int addAttemptsAtMost = 90;  // three minutes: a slow sign-in

void setTitle(HMENU menu, UINT id, const std::string& title) {
  std::wstring text = os::toWide(title);
  MENUITEMINFOW item{};
  item.cbSize = sizeof(MENUITEMINFOW);
  item.fMask = MIIM_STRING;
  item.dwTypeData = text.data();
  SetMenuItemInfoW(menu, id, FALSE, &item);
}

NOTIFYICONDATAW iconData(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(NOTIFYICONDATAW);
  data.hWnd = window;
  data.uID = iconId;
  return data;
}

}  // namespace

NotificationTray::NotificationTray(Actions actions, tray::CatalogueSource catalogues,
                                   MenuReader menuRead, Notify notify)
    : actions_(std::move(actions)),
      catalogues_(std::move(catalogues)),
      menuRead_(std::move(menuRead)),
      notify_(notify ? std::move(notify) : [](DWORD message, NOTIFYICONDATAW& data) {
        // The default reports whether Shell_NotifyIconW succeeded.
        return Shell_NotifyIconW(message, &data) != FALSE;
      }) {}

NotificationTray::~NotificationTray() {
  // WM_CLOSE destroys the window, whose WM_DESTROY removes the icon and ends the message loop, so
  // the join can return.
  if (HWND window = window_.load()) PostMessageW(window, WM_CLOSE, 0, 0);
  if (thread_.joinable()) thread_.join();
}

void NotificationTray::setup() {
  // A second call while the thread exists does nothing.
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { run(); });
}

void NotificationTray::relabel(const std::string& languageTag) {
  {
    std::lock_guard lock(pendingMu_);
    // The texts are prepared on the calling thread; a later call before the tray thread applies
    // them replaces the earlier ones.
    pending_ = tray::translatedTrayTexts(languageTag, catalogues_);
  }
  // With no published window yet nothing is posted: create applies pending_ itself right after
  // publishing, so no relabel is lost.
  if (HWND window = window_.load()) PostMessageW(window, relabelMessage, 0, 0);
}

void NotificationTray::run() {
  // When the window cannot be created the thread ends at once and window_ stays null, so notify
  // does nothing and exit runs its command directly.
  if (!create()) return;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool NotificationTray::create() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(WNDCLASSEXW);
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = trayWindowClass;
  RegisterClassExW(&windowClass);
  // A top-level window that is never shown: unlike a message-only window it hears the
  // taskbar's "TaskbarCreated" broadcast, after which the icon is added again.
  HWND window = CreateWindowExW(0, trayWindowClass, L"Vornhall", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                nullptr, instance, this);
  if (window == nullptr) return false;
  // Its value is compared in windowProcedure's default branch; a failed registration gives 0,
  // which that check skips.
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  icon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(iconResource), IMAGE_ICON,
                                        GetSystemMetrics(SM_CXSMICON),
                                        GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));

  tray::TrayTexts initial = tray::initialTrayTexts();
  menu_ = CreatePopupMenu();
  AppendMenuW(menu_, MF_STRING, trayOpen, os::toWide(initial.open.title).c_str());
  AppendMenuW(menu_, MF_STRING, trayManual, os::toWide(initial.manual.title).c_str());
  AppendMenuW(menu_, MF_STRING, traySettings, os::toWide(initial.settings.title).c_str());
  AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu_, MF_STRING, trayExit, os::toWide(initial.exit.title).c_str());
  addIcon(window);
  // Published only after the menu and icon exist, so a posted relabel or exit always finds a
  // complete tray.
  window_.store(window);
  // Texts asked for before the menu existed.
  applyPending();
  return true;
}

void NotificationTray::addIcon(HWND window) {
  NOTIFYICONDATAW data = iconData(window);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = iconMessage;
  data.hIcon = icon_;
  wcsncpy(data.szTip, L"Vornhall", std::size(data.szTip) - 1);
  // Counts every try; only the TaskbarCreated message resets it.
  ++addAttempts_;
  if (notify_(NIM_ADD, data)) {
    KillTimer(window, addRetryTimer);
    return;
  }
  // An icon left over from a taskbar that restarted is still known: change it instead.
  if (notify_(NIM_MODIFY, data)) {
    KillTimer(window, addRetryTimer);
    return;
  }
  // After the 90th failure no timer is set and retrying stops until the taskbar is created again.
  if (addAttempts_ < addAttemptsAtMost) SetTimer(window, addRetryTimer, addRetryEveryMs, nullptr);
}

void NotificationTray::exit() {
  if (HWND window = window_.load()) {
    // Posted so Exit runs on the tray thread like a menu choice; without a window it runs on the
    // caller's thread.
    PostMessageW(window, WM_COMMAND, trayExit, 0);
    return;
  }
  command(trayExit);
}

void NotificationTray::notify(const Notice& notice, const std::string& languageTag) {
  HWND window = window_.load();
  if (window == nullptr) return;
  bool failure =
      notice.kind == Notice::Kind::activationFailed || notice.kind == Notice::Kind::teardownFailed;
  NOTIFYICONDATAW data = iconData(window);
  fillBalloon(data, tray::noticeText(notice, languageTag, catalogues_), failure);
  // MODIFY, since the balloon belongs to the icon already added; the result goes to balloonRead_.
  bool taken = notify_(NIM_MODIFY, data);
  if (balloonRead_) balloonRead_(data, taken);
}

void NotificationTray::applyPending() {
  std::optional<tray::TrayTexts> texts;
  {
    std::lock_guard lock(pendingMu_);
    // Swapping takes the texts and leaves pending_ empty, so each set is applied once, and the
    // lock is released before any menu call.
    texts.swap(pending_);
  }
  if (!texts) return;
  // Win32 menu items have no tooltips of their own; the titles carry the language.
  setTitle(menu_, trayOpen, texts->open.title);
  setTitle(menu_, trayManual, texts->manual.title);
  setTitle(menu_, traySettings, texts->settings.title);
  setTitle(menu_, trayExit, texts->exit.title);
  if (menuRead_) menuRead_(menuTitles());
}

std::vector<std::string> NotificationTray::menuTitles() const {
  std::vector<std::string> titles;
  int count = GetMenuItemCount(menu_);
  for (int position = 0; position < count; ++position) {
    std::array<wchar_t, 128> text{};
    MENUITEMINFOW item{};
    item.cbSize = sizeof(MENUITEMINFOW);
    item.fMask = MIIM_FTYPE | MIIM_STRING;
    item.dwTypeData = text.data();
    item.cch = static_cast<UINT>(text.size() - 1);
    // An item whose information cannot be read is left out of the list.
    if (!GetMenuItemInfoW(menu_, position, TRUE, &item)) continue;
    titles.push_back((item.fType & MFT_SEPARATOR) ? std::string("-") : os::toUtf8(text.data()));
  }
  return titles;
}

void NotificationTray::showMenu() {
  HWND window = window_.load();
  POINT cursor{};
  GetCursorPos(&cursor);
  // Without the foreground the menu would not close when the user clicks elsewhere.
  SetForegroundWindow(window);
  TrackPopupMenu(menu_, TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, cursor.x, cursor.y, 0, window, nullptr);
  // Posted after the menu closes, alongside the foreground step, so the next menu opens and closes
  // as it should.
  PostMessageW(window, WM_NULL, 0, 0);
}

void NotificationTray::command(UINT id) {
  switch (id) {
    case trayOpen:
      if (actions_.open) actions_.open();
      break;
    case trayManual:
      if (actions_.manual) actions_.manual();
      break;
    case traySettings:
      if (actions_.settings) actions_.settings();
      break;
    case trayExit: {
      // exchange returns the earlier value, so only the first Exit removes the icon and runs the
      // exit action.
      if (exited_.exchange(true)) return;
      NOTIFYICONDATAW data = iconData(window_.load());
      // With no window there is no icon to delete.
      if (data.hWnd != nullptr) notify_(NIM_DELETE, data);
      if (actions_.exit) actions_.exit();
      break;
    }
    default:
      break;
  }
}

LRESULT CALLBACK NotificationTray::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // WM_NCCREATE carries the this given to CreateWindowExW; storing it lets later messages find
    // the tray, and messages before it go to DefWindowProcW.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<NotificationTray*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case iconMessage:
      // The icon's callback puts the mouse message in the low word of lParam.
      if (LOWORD(lParam) == WM_LBUTTONUP) self->command(trayOpen);
      if (LOWORD(lParam) == WM_RBUTTONUP || LOWORD(lParam) == WM_CONTEXTMENU) self->showMenu();
      return 0;
    case WM_COMMAND:
      // The low word of wParam is the chosen item's TrayCommand.
      self->command(LOWORD(wParam));
      return 0;
    case relabelMessage:
      self->applyPending();
      return 0;
    case WM_TIMER:
      if (wParam == addRetryTimer) self->addIcon(window);
      return 0;
    case WM_QUERYENDSESSION:
      // Explorer may be gone before the end: what must be kept is written at the question.
      if (self->actions_.endSession) self->actions_.endSession();
      // TRUE lets the session end.
      return TRUE;
    case WM_ENDSESSION:
      // wParam FALSE means the end was cancelled, so nothing is written again.
      if (wParam != FALSE && self->actions_.endSession) self->actions_.endSession();
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY: {
      NOTIFYICONDATAW data = iconData(window);
      self->notify_(NIM_DELETE, data);
      // Cleared so other threads stop posting to a destroyed window; PostQuitMessage then ends
      // run's loop.
      self->window_.store(nullptr);
      PostQuitMessage(0);
      return 0;
    }
    default:
      // A registered message cannot be a case label; resetting the count gives a new taskbar a
      // full series of retries.
      if (message == self->taskbarCreated_ && message != 0) {
        self->addAttempts_ = 0;
        self->addIcon(window);
      }
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace vh::windows
