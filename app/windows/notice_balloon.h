#pragma once
// A notice as the tray icon's balloon (a toast on Windows 10 and 11): the fields of
// NOTIFYICONDATAW that Shell_NotifyIconW(NIM_MODIFY) shows it with.

#include "app/page/notice_texts.h"
#include "os/windows/win32.h"

namespace vh::windows {

// Fills in the balloon's title, text and icon. A balloon needs a text to show, so a notice
// without a problem puts its summary there under the program's name. Texts longer than the
// fields hold are cut, never inside a character.
void fillBalloon(NOTIFYICONDATAW& data, const tray::NoticeText& text, bool failure);

}  // namespace vh::windows
