#pragma once
// The program's identity on the taskbar. The page window belongs to Edge, so without a word from
// the program the taskbar groups it with Edge, and pinning it pins an Edge app on a loopback
// address that is dead at the next start. The window gets the program's AppUserModelID and a
// relaunch command of vornhall.exe, so pinning pins the program itself.

#include <string>

#include "os/windows/win32.h"

namespace vh::windows {

inline constexpr wchar_t appUserModelId[] = L"Vornhall.Vornhall";

// The command a pinned window starts: the executable, quoted.
std::wstring relaunchCommand(const std::wstring& executable);

// Gives the window the program's identity, relaunch command, name and icon; false when the
// system would not take them.
bool giveProgramIdentity(HWND window, const std::wstring& executable);

// The identity a window carries, empty when none (for tests).
std::wstring identityOf(HWND window);

}  // namespace vh::windows
