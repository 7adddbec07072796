// Placing windows on the Wine desktop: the outer rectangle lands where asked, also after the
// window was minimised or maximised; a placement shows the window and keeps its place in the
// stacking order.

#include <gtest/gtest.h>

#include <algorithm>

#include "os/windows/desktop.h"
#include "os/windows/system_error.h"
#include "os/windows/win32.h"
#include "os/windows/window_handles.h"
#include "tests/windows/support/wine.h"
#include "tests/windows/support/wine_desktop.h"

namespace vh::os {
namespace {

using namespace windowstest;

constexpr Rect target{820, 100, 1780, 700};  // (820, 100) 960 x 600

bool landsOnTarget(WindowsDesktop& desktop, WindowHandle w) {
  return waitUntil([&] { return desktop.outerRectangle(w).value_or(Rect{}) == target; });
}

// Where the window stands in the listing, front first.
size_t stackingPosition(WindowsDesktop& desktop, WindowHandle w) {
  auto listed = desktop.listWindows(WindowListing::complete).value_or(std::vector<ListedWindow>{});
  return std::find_if(listed.begin(), listed.end(),
                      [&](const ListedWindow& l) { return l.handle == w; }) -
         listed.begin();
}

TEST(WindowsWindowPlacement, OuterRectangleLandsExactlyWhereAsked) {
  WindowsDesktop desktop;
  TestWindow w({.title = "placed", .x = 50, .y = 50, .width = 300, .height = 200});
  ASSERT_NE(w.window(), 0u);
  ASSERT_TRUE(desktop.place(w.window(), target));
  EXPECT_TRUE(landsOnTarget(desktop, w.window()))
      << "now at " << desktop.outerRectangle(w.window())->Left;
}

TEST(WindowsWindowPlacement, MinimisedAndMaximisedWindowsAreRestoredThenPlacedExactly) {
  WindowsDesktop desktop;
  // The last: minimised from maximised, which one restore brings back maximised.
  for (std::vector<int> states :
       {std::vector<int>{SW_MINIMIZE}, {SW_MAXIMIZE}, {SW_MAXIMIZE, SW_MINIMIZE}}) {
    TestWindow w({.title = "restored", .x = 200, .y = 200});
    ASSERT_NE(w.window(), 0u);
    HWND hwnd = win::toHwnd(w.window());
    for (int state : states) {
      ::ShowWindow(hwnd, state);
      ASSERT_TRUE(waitUntil(
          [&] { return state == SW_MINIMIZE ? ::IsIconic(hwnd) != 0 : ::IsZoomed(hwnd) != 0; }));
    }
    int state = states.back();

    desktop.restore(w.window());
    EXPECT_FALSE(::IsIconic(hwnd));
    EXPECT_FALSE(::IsZoomed(hwnd));
    ASSERT_TRUE(desktop.place(w.window(), target));
    EXPECT_TRUE(landsOnTarget(desktop, w.window())) << "after show state " << state;
  }
}

// What SWP_SHOWWINDOW and SWP_NOZORDER give a placement.
TEST(WindowsWindowPlacement, APlacementShowsAHiddenWindowAndLeavesTheStackingOrder) {
  WindowsDesktop desktop;
  HWND hidden = ::CreateWindowExW(0, L"STATIC", L"hidden until placed", WS_OVERLAPPEDWINDOW, 10, 10,
                                  300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hidden, nullptr);
  ASSERT_TRUE(desktop.place(win::fromHwnd(hidden), target));
  EXPECT_TRUE(::IsWindowVisible(hidden));
  ::DestroyWindow(hidden);

  TestWindow back({.title = "stays behind", .x = 100, .y = 100});
  TestWindow front({.title = "stays in front", .x = 200, .y = 200});
  ASSERT_NE(back.window(), 0u);
  ASSERT_NE(front.window(), 0u);
  ::SetWindowPos(win::toHwnd(front.window()), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_LT(stackingPosition(desktop, front.window()), stackingPosition(desktop, back.window()));
  ASSERT_TRUE(desktop.place(back.window(), target));
  ASSERT_TRUE(landsOnTarget(desktop, back.window()));
  // Windows keeps the order under SWP_NOZORDER; Wine hands the move to the X window manager,
  // whose stacking then decides.
  if (!testing::runningUnderWine()) {
    EXPECT_LT(stackingPosition(desktop, front.window()), stackingPosition(desktop, back.window()));
  }
}

TEST(WindowsWindowPlacement, AWindowThatIsGoneIsAnError) {
  WindowsDesktop desktop;
  auto placed = desktop.place(0x7ffffff0, Rect{0, 0, 500, 500});
  ASSERT_FALSE(placed);
  EXPECT_EQ(placed.error().message(), win::windowsError(ERROR_INVALID_WINDOW_HANDLE).message());
}

}  // namespace
}  // namespace vh::os
