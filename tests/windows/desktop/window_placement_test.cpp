// Placing windows on the Wine desktop: the outer rectangle lands where asked, also after the
// window was minimised or maximised.

#include <gtest/gtest.h>

#include "os/windows/desktop.h"
#include "os/windows/system_error.h"
#include "os/windows/win32.h"
#include "os/windows/window_handles.h"
#include "tests/windows/support/wine_desktop.h"

namespace vh::os {
namespace {

using namespace windowstest;

constexpr Rect target{820, 100, 1780, 700};  // (820, 100) 960 x 600

Result<void> place(WindowsDesktop& desktop, WindowHandle w) {
  return desktop.SetWindowPos(w, 0, 820, 100, 960, 600, SWP_NOZORDER | SWP_SHOWWINDOW);
}

bool landsOnTarget(WindowsDesktop& desktop, WindowHandle w) {
  return waitUntil([&] { return desktop.GetWindowRect(w).value_or(Rect{}) == target; });
}

TEST(WindowsWindowPlacement, OuterRectangleLandsExactlyWhereAsked) {
  WindowsDesktop desktop;
  TestWindow w({.title = "placed", .x = 50, .y = 50, .width = 300, .height = 200});
  ASSERT_NE(w.window(), 0u);
  ASSERT_TRUE(place(desktop, w.window()));
  EXPECT_TRUE(landsOnTarget(desktop, w.window()))
      << "now at " << desktop.GetWindowRect(w.window())->Left;
}

TEST(WindowsWindowPlacement, MinimisedAndMaximisedWindowsAreRestoredThenPlacedExactly) {
  WindowsDesktop desktop;
  for (int state : {SW_MINIMIZE, SW_MAXIMIZE}) {
    TestWindow w({.title = "restored", .x = 200, .y = 200});
    ASSERT_NE(w.window(), 0u);
    HWND hwnd = win::toHwnd(w.window());
    ::ShowWindow(hwnd, state);
    ASSERT_TRUE(waitUntil([&] { return (::IsIconic(hwnd) || ::IsZoomed(hwnd)) != 0; }));

    desktop.ShowWindow(w.window(), SW_RESTORE);
    EXPECT_FALSE(::IsIconic(hwnd));
    EXPECT_FALSE(::IsZoomed(hwnd));
    ASSERT_TRUE(place(desktop, w.window()));
    EXPECT_TRUE(landsOnTarget(desktop, w.window())) << "after show state " << state;
  }
}

TEST(WindowsWindowPlacement, AWindowThatIsGoneIsAnError) {
  WindowsDesktop desktop;
  auto placed = desktop.SetWindowPos(0x7ffffff0, 0, 0, 0, 500, 500, 0x0044);
  ASSERT_FALSE(placed);
  EXPECT_EQ(placed.error().message(), win::windowsError(ERROR_INVALID_WINDOW_HANDLE).message());
}

}  // namespace
}  // namespace vh::os
