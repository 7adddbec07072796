#pragma once
// Requests to a top-level window that may belong to another program. SetWindowPos and
// ShowWindow wait until the window's program has handled them; a program that does not answer
// its messages (IsHungAppWindow) gets them posted instead, so the engine never waits on it.

#include "base/error.h"
#include "os/types.h"
#include "os/windows/win32.h"

namespace vh::os::win {

// SetWindowPos with `flags`, SWP_ASYNCWINDOWPOS added for a hung program; its failure with the
// system's message.
Result<void> setWindowPosition(HWND window, HWND insertAfter, const Rect& rect, UINT flags);

// ShowWindow with the show command (ShowWindowAsync for a hung program). ShowWindow answers the
// window's earlier visibility, not success, so a window that is gone is told apart beforehand.
Result<void> showWindow(HWND window, int command);

}  // namespace vh::os::win
