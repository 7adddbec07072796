// vornhall-tray-command <open|manual|settings|exit>: chooses an item of the running program's
// tray menu, the way the menu itself does (a WM_COMMAND to the tray's window). Exits 1 when no
// program's tray is there.
#include <cwchar>
#include <string_view>

#include "app/windows/notification_tray.h"

int wmain(int argc, wchar_t** argv) {
  using namespace vh::windows;
  if (argc != 2) return 2;
  std::wstring_view item = argv[1];
  UINT command = item == L"open"       ? UINT{trayOpen}
                 : item == L"manual"   ? trayManual
                 : item == L"settings" ? traySettings
                 : item == L"exit"     ? trayExit
                                       : UINT{0};
  if (command == 0) return 2;
  HWND window = FindWindowW(trayWindowClass, nullptr);
  if (window == nullptr) return 1;
  return PostMessageW(window, WM_COMMAND, command, 0) ? 0 : 1;
}
