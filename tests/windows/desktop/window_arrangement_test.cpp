// What a window rule asks beyond the rectangle, on the Wine desktop: kept on top, minimised and
// maximised are read back from the window itself (its extended style, IsIconic, IsZoomed), keep
// the placed rectangle as the one the window returns to, and only maximising may take the
// keyboard from the window the user works in; virtual desktops, which Windows offers no public
// way to name, answer that they are not supported.

#include <gtest/gtest.h>

#include "os/windows/desktop.h"
#include "os/windows/system_error.h"
#include "os/windows/win32.h"
#include "os/windows/window_handles.h"
#include "tests/windows/support/wine_desktop.h"

namespace vh::os {
namespace {

using namespace windowstest;

constexpr Rect placedAt{300, 150, 1100, 650};  // (300, 150) 800 x 500

bool keptOnTop(HWND window) {
  return (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}
bool minimised(HWND window) {
  return ::IsIconic(window) != 0;
}
bool maximised(HWND window) {
  return ::IsZoomed(window) != 0;
}

Rect windowRect(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

struct Arrangement {
  const char* name;
  Result<void> (WindowsDesktop::*ask)(WindowHandle);
  bool (*holds)(HWND);
  // Whether the window may take the keyboard: no show command maximises without activating.
  bool activates;
};

const Arrangement arrangements[] = {
    {"kept on top", &WindowsDesktop::keepAbove, keptOnTop, false},
    {"minimised", &WindowsDesktop::minimise, minimised, false},
    {"maximised", &WindowsDesktop::maximise, maximised, true},
};

TEST(WindowsWindowArrangement, EachRequestHoldsOnlyItsOwnStateAndKeepsThePlacedRectangle) {
  WindowsDesktop desktop;
  for (const Arrangement& arrangement : arrangements) {
    SCOPED_TRACE(arrangement.name);
    TestWindow w({.title = uniqueName("arranged"), .x = 40, .y = 40, .width = 300, .height = 200});
    ASSERT_NE(w.window(), 0u);
    HWND hwnd = win::toHwnd(w.window());
    ASSERT_TRUE(desktop.place(w.window(), placedAt));
    ASSERT_TRUE(
        waitUntil([&] { return desktop.outerRectangle(w.window()).value_or(Rect{}) == placedAt; }));
    Rect placedWindow = windowRect(hwnd);
    // The window the user works in, opened after the arranged one and so in front of it.
    TestWindow inUse({.title = uniqueName("in use"), .x = 1200, .y = 700});
    ASSERT_NE(inUse.window(), 0u);
    HWND worked = win::toHwnd(inUse.window());
    ASSERT_TRUE(waitUntil([&] { return ::GetForegroundWindow() == worked; }));

    auto asked = (desktop.*arrangement.ask)(w.window());
    ASSERT_TRUE(asked) << asked.error().message();
    EXPECT_TRUE(waitUntil([&] { return arrangement.holds(hwnd); }));
    for (const Arrangement& other : arrangements) {
      if (&other != &arrangement) {
        EXPECT_FALSE(other.holds(hwnd)) << other.name;
      }
    }
    if (!arrangement.activates) {
      EXPECT_EQ(::GetForegroundWindow(), worked);
    }
    // The rectangle the window returns to is the placed one. Wine answers GetWindowPlacement
    // for another process's window with its current rectangle (the normal one lives in the
    // owning process only), so that read is checked on Windows; the return itself everywhere.
    if (!underWine()) {
      EXPECT_EQ(normalRectangle(w.window()), placedWindow);
    }
    ::ShowWindow(hwnd, SW_RESTORE);
    waitUntil([&] { return windowRect(hwnd) == placedWindow; });
    EXPECT_EQ(windowRect(hwnd), placedWindow);
  }
}

TEST(WindowsWindowArrangement, AWindowThatIsGoneIsAnError) {
  WindowsDesktop desktop;
  for (const Arrangement& arrangement : arrangements) {
    auto asked = (desktop.*arrangement.ask)(0x7ffffff0);
    ASSERT_FALSE(asked) << arrangement.name;
    EXPECT_EQ(asked.error().message(), win::windowsError(ERROR_INVALID_WINDOW_HANDLE).message())
        << arrangement.name;
  }
}

TEST(WindowsWindowArrangement, VirtualDesktopsAreNotSupported) {
  WindowsDesktop desktop;
  TestWindow w({.title = uniqueName("on one desktop")});
  ASSERT_NE(w.window(), 0u);
  for (auto outcome :
       {desktop.moveToVirtualDesktop(w.window(), 2), desktop.showOnAllDesktops(w.window())}) {
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().message(), "not supported on this platform");
  }
}

}  // namespace
}  // namespace vh::os
