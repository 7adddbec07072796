// Reading windows on the Wine desktop: search order, titles, owners, outer rectangles and the
// layout capture.

#include <gtest/gtest.h>

#include "base/text.h"
#include "os/windows/desktop.h"
#include "os/windows/system_error.h"
#include "os/windows/win32.h"
#include "os/windows/window_handles.h"
#include "tests/windows/support/wine_desktop.h"

namespace vh::os {
namespace {

using namespace windowstest;

void raise(WindowHandle window) {
  ::SetWindowPos(win::toHwnd(window), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The windows of the enumeration in its order, front first.
std::vector<WindowHandle> stacking(WindowsDesktop& desktop) {
  std::vector<WindowHandle> windows;
  EXPECT_TRUE(desktop.EnumWindows([&](WindowHandle w) {
    windows.push_back(w);
    return true;
  }));
  return windows;
}

size_t positionOf(const std::vector<WindowHandle>& windows, WindowHandle w) {
  return std::find(windows.begin(), windows.end(), w) - windows.begin();
}

TEST(WindowsWindowSearch, FindsByTitleSubstringIgnoringCaseAndTheFrontmostWins) {
  WindowsDesktop desktop;
  TestWindow back({.title = "Quarterly REPORT draft", .x = 100, .y = 100});
  TestWindow front({.title = "report viewer", .x = 300, .y = 300});
  ASSERT_NE(back.window(), 0u);
  ASSERT_NE(front.window(), 0u);

  raise(front.window());
  auto order = stacking(desktop);
  EXPECT_LT(positionOf(order, front.window()), positionOf(order, back.window()));
  EXPECT_EQ(findWindowHandle(desktop, 0, "RePoRt"), front.window());

  raise(back.window());
  order = stacking(desktop);
  EXPECT_LT(positionOf(order, back.window()), positionOf(order, front.window()));
  EXPECT_EQ(findWindowHandle(desktop, 0, "RePoRt"), back.window());
  EXPECT_EQ(findWindowHandle(desktop, 0, "viewer"), front.window());
  EXPECT_EQ(findWindowHandle(desktop, 0, "no such window"), 0u);
}

TEST(WindowsWindowSearch, AnEnumerationStoppedEarlyIsNoError) {
  WindowsDesktop desktop;
  TestWindow w({.title = "stop here"});
  ASSERT_NE(w.window(), 0u);
  int visited = 0;
  EXPECT_TRUE(desktop.EnumWindows([&](WindowHandle) {
    // A failing call inside the visitor leaves a last-error code behind.
    ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return ++visited < 1;
  }));
  EXPECT_EQ(visited, 1);
}

TEST(WindowsWindowReading, OwnerIdAndExecutablePathAreThoseOfTheStartedProcess) {
  WindowsDesktop desktop;
  TestWindow w({.title = "owned window"});
  ASSERT_NE(w.window(), 0u);
  EXPECT_EQ(desktop.GetWindowThreadProcessId(w.window()), w.pid());
  EXPECT_EQ(findWindowHandle(desktop, w.pid(), ""), w.window());
  EXPECT_EQ(findWindowHandle(desktop, w.pid(), "OWNED"), w.window());
  EXPECT_EQ(desktop.GetWindowThreadProcessId(0x7ffffff0), 0u);

  auto path = desktop.GetProcessExecutablePath(w.pid());
  ASSERT_TRUE(path) << path.error().message();
  EXPECT_TRUE(endsWith(toLower(*path), "\\vornhall-test-window.exe")) << *path;
  EXPECT_FALSE(desktop.GetProcessExecutablePath(0xfffffff0));
}

TEST(WindowsWindowReading, TitlesAreCappedAt511UnitsAndAMissingWindowIsAnError) {
  WindowsDesktop desktop;
  std::string longTitle;
  for (int i = 0; i < 300; ++i) longTitle += "\xC3\xBC\xF0\x9F\x98\x80";  // ü and an emoji: 3 units
  TestWindow wide({.title = longTitle});
  ASSERT_NE(wide.window(), 0u);
  auto title = desktop.GetWindowText(wide.window());
  ASSERT_TRUE(title) << title.error().message();
  EXPECT_EQ(utf16Length(*title), 511u);
  // 170 pairs make 510 units; the 511th unit is the first half of an emoji, which a UTF-8
  // string cannot carry whole.
  EXPECT_TRUE(startsWith(longTitle, title->substr(0, 170 * 6)));

  auto missing = desktop.GetWindowText(0x7ffffff0);
  // Wine answers 0 for a window that does not exist without setting the last-error code, which
  // reads as an empty title; Windows sets ERROR_INVALID_WINDOW_HANDLE.
  if (!underWine()) {
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(),
              "error calling GetWindowTextW: " + win::windowsError(1400).message());
  }
}

TEST(WindowsWindowReading, OuterRectangleAndAMinimisedWindowStillVisible) {
  WindowsDesktop desktop;
  TestWindow w({.title = "framed", .x = 300, .y = 200, .width = 500, .height = 400});
  TestWindow small({.title = "minimised", .minimised = true});
  ASSERT_NE(w.window(), 0u);
  ASSERT_NE(small.window(), 0u);
  EXPECT_TRUE(desktop.IsWindowVisible(w.window()));
  EXPECT_EQ(desktop.GetWindowRect(w.window()).value_or(Rect{}), (Rect{300, 200, 800, 600}));

  // Windows parks a minimised window at (-32000, -32000) and still calls it visible: the
  // window search finds it, the layout capture leaves it out.
  EXPECT_TRUE(waitUntil([&] { return ::IsIconic(win::toHwnd(small.window())) != 0; }));
  EXPECT_TRUE(desktop.IsWindowVisible(small.window()));
  EXPECT_EQ(desktop.GetWindowRect(small.window()).value_or(Rect{}).Left, -32000);
  EXPECT_EQ(findWindowHandle(desktop, 0, "minimised"), small.window());

  auto captured = GetVisibleWindows(desktop, "vornhall.exe");
  ASSERT_TRUE(captured) << captured.error().message();
  int framed = 0, minimised = 0;
  for (const auto& c : *captured) {
    if (c.Title == "framed") {
      ++framed;
      EXPECT_EQ(c, (CapturedWindow{"framed", c.Executable, 1, 300, 200, 500, 400}));
      EXPECT_TRUE(endsWith(toLower(c.Executable), "vornhall-test-window.exe"));
    }
    if (c.Title == "minimised") ++minimised;
  }
  EXPECT_EQ(framed, 1);
  EXPECT_EQ(minimised, 0);

  EXPECT_FALSE(desktop.IsWindowVisible(0x7ffffff0));
  auto gone = desktop.GetWindowRect(0x7ffffff0);
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().message(), win::windowsError(1400).message());
}

}  // namespace
}  // namespace vh::os
