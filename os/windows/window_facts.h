#pragma once
// What the Win32 facts about one window mean in the seam's terms, as pure functions: the window
// rectangle that puts a visible frame on a rule's rectangle, and the state a window's
// visibility, cloaking and minimising give it.
//
// On Windows 10 and 11 GetWindowRect counts an invisible resize border (about 7 px left, right
// and bottom at 100 % scale, more when scaled); the frame the user sees is DWM's extended frame
// bounds. Rules and captures speak of the visible frame, so a placement widens the rectangle it
// hands to SetWindowPos by the border the window has.

#include <cstdint>

#include "os/desktop.h"
#include "os/types.h"

namespace vh::os::win {

// The rectangle for SetWindowPos that makes the visible frame land on `frame`, given the
// window's current rectangle (GetWindowRect) and its visible frame (extended frame bounds).
// A side where the visible frame reaches past the window rectangle (an answer for another
// state) counts as having no border.
Rect windowRectForFrame(const Rect& frame, const Rect& windowRect, const Rect& visibleFrame);

// DWM's cloaking reasons (DWMWA_CLOAKED): the program's own, the shell's (a window on another
// virtual desktop), or inherited from its owner.
inline constexpr uint32_t cloakedByApp = 0x1;
inline constexpr uint32_t cloakedByShell = 0x2;

// A window that is not visible, or that its program (a suspended store-app frame) cloaks, is
// hidden by the system; one only the shell cloaks stands on another virtual desktop; otherwise
// minimised or shown.
WindowState windowStateFrom(bool visible, uint32_t cloakReasons, bool iconic);

}  // namespace vh::os::win
