// Reading windows on the Wine desktop: listing order and states, titles, owners, outer
// rectangles and the layout capture.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "base/text.h"
#include "base/utf8_path.h"
#include "os/windows/desktop.h"
#include "os/windows/system_error.h"
#include "os/windows/win32.h"
#include "os/windows/window_handles.h"
#include "tests/support/listed_window.h"
#include "tests/windows/support/wine_desktop.h"

namespace vh::os {
namespace {

using namespace windowstest;
using testing::listedWindow;

void raise(WindowHandle window) {
  ::SetWindowPos(win::toHwnd(window), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The windows of the listing in its order, front first.
std::vector<WindowHandle> stacking(WindowsDesktop& desktop) {
  std::vector<WindowHandle> windows;
  auto listed = desktop.listWindows(WindowListing::complete);
  EXPECT_TRUE(listed);
  for (const auto& w : listed.value_or(std::vector<ListedWindow>{})) windows.push_back(w.handle);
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

// A window its program never showed is listed as hidden, without its title, and a placement
// never looks at it.
TEST(WindowsWindowListing, AWindowNeverShownIsHiddenBySystemAndNotPlaceable) {
  WindowsDesktop desktop;
  HWND hidden = ::CreateWindowExW(0, L"STATIC", L"never shown", WS_OVERLAPPEDWINDOW, 10, 10, 300,
                                  200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hidden, nullptr);
  auto listed = listedWindow(desktop, win::fromHwnd(hidden), WindowListing::complete);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->state, WindowState::hiddenBySystem);
  EXPECT_EQ(listed->title, "");
  EXPECT_EQ(listed->pid, ::GetCurrentProcessId());
  EXPECT_FALSE(listedWindow(desktop, win::fromHwnd(hidden), WindowListing::placeable));
  EXPECT_EQ(findWindowHandle(desktop, ::GetCurrentProcessId(), "never shown"), 0u);
  ::DestroyWindow(hidden);
}

TEST(WindowsWindowReading, OwnerIdAndExecutablePathAreThoseOfTheStartedProcess) {
  WindowsDesktop desktop;
  TestWindow w({.title = "owned window"});
  ASSERT_NE(w.window(), 0u);
  EXPECT_EQ(desktop.windowOwner(w.window()), w.pid());
  EXPECT_EQ(
      listedWindow(desktop, w.window(), WindowListing::placeable).value_or(ListedWindow{}).pid,
      w.pid());
  EXPECT_EQ(findWindowHandle(desktop, w.pid(), ""), w.window());
  EXPECT_EQ(findWindowHandle(desktop, w.pid(), "OWNED"), w.window());
  EXPECT_EQ(desktop.windowOwner(0x7ffffff0), 0u);

  auto path = desktop.executablePath(w.pid());
  ASSERT_TRUE(path) << path.error().message();
  EXPECT_TRUE(endsWith(toLower(*path), "\\vornhall-test-window.exe")) << *path;
  EXPECT_FALSE(desktop.executablePath(0xfffffff0));
}

TEST(WindowsWindowReading, TitlesAreCappedAt511Units) {
  WindowsDesktop desktop;
  std::string longTitle;
  for (int i = 0; i < 300; ++i) longTitle += "\xC3\xBC\xF0\x9F\x98\x80";  // ü and an emoji: 3 units
  TestWindow wide({.title = longTitle});
  ASSERT_NE(wide.window(), 0u);
  for (auto listing : {WindowListing::placeable, WindowListing::complete}) {
    auto listed = listedWindow(desktop, wide.window(), listing);
    ASSERT_TRUE(listed);
    EXPECT_EQ(utf16Length(listed->title), 511u);
    // 170 pairs make 510 units; the 511th unit is the first half of an emoji, which a UTF-8
    // string cannot carry whole.
    EXPECT_TRUE(startsWith(longTitle, listed->title.substr(0, 170 * 6)));
  }
}

TEST(WindowsWindowReading, OuterRectangleAndStatesAndAMinimisedWindowIsStillFound) {
  WindowsDesktop desktop;
  auto folder = std::filesystem::temp_directory_path() / pathFromUtf8(uniqueName("capture in"));
  std::filesystem::create_directories(folder);
  TestWindow w({.title = "framed",
                .x = 300,
                .y = 200,
                .width = 500,
                .height = 400,
                .workingDirectory = utf8Text(folder)});
  TestWindow small({.title = "minimised", .minimised = true});
  ASSERT_NE(w.window(), 0u);
  ASSERT_NE(small.window(), 0u);
  EXPECT_EQ(desktop.outerRectangle(w.window()).value_or(Rect{}), (Rect{300, 200, 800, 600}));
  auto framed = listedWindow(desktop, w.window(), WindowListing::complete);
  ASSERT_TRUE(framed);
  EXPECT_EQ(framed->state, WindowState::shown);
  EXPECT_EQ(framed->outer, (Rect{300, 200, 800, 600}));
  EXPECT_FALSE(framed->shell);

  // Windows parks a minimised window at (-32000, -32000) and still calls it visible: the
  // window search finds it, the layout capture records where it goes back to.
  EXPECT_TRUE(waitUntil([&] { return ::IsIconic(win::toHwnd(small.window())) != 0; }));
  auto parked = listedWindow(desktop, small.window(), WindowListing::complete);
  ASSERT_TRUE(parked);
  EXPECT_EQ(parked->state, WindowState::minimised);
  EXPECT_EQ(parked->outer.Left, -32000);
  EXPECT_EQ(desktop.outerRectangle(small.window()).value_or(Rect{}).Left, -32000);
  EXPECT_EQ(findWindowHandle(desktop, 0, "minimised"), small.window());

  auto captured = GetVisibleWindows(desktop, "vornhall.exe");
  ASSERT_TRUE(captured) << captured.error().message();
  int framedCaptures = 0, minimised = 0;
  for (const auto& c : *captured) {
    if (c.Title == "framed") {
      ++framedCaptures;
      // Its command and folder come from the process environment block.
      CapturedWindow expected{"framed", c.Executable, 1, 300, 200, 500, 400};
      expected.Arguments = {"--title", "framed",  "--x", "300",      "--y",
                            "200",     "--width", "500", "--height", "400"};
      expected.WorkingDirectory = c.WorkingDirectory;
      EXPECT_EQ(c, expected);
      EXPECT_TRUE(std::filesystem::equivalent(pathFromUtf8(c.WorkingDirectory), folder))
          << c.WorkingDirectory;
      EXPECT_TRUE(endsWith(toLower(c.Executable), "vornhall-test-window.exe"));
    }
    if (c.Title == "minimised") {
      ++minimised;
      EXPECT_EQ(c.State, CapturedState::minimised);
      EXPECT_EQ(c.Width, 400);
      EXPECT_EQ(c.Height, 300);
    }
  }
  EXPECT_EQ(framedCaptures, 1);
  // Wine answers GetWindowPlacement for another process's window with its present rectangle,
  // the parked one, so the capture cannot tell where it goes back to and leaves it out;
  // Windows gives the rectangle it was created with.
  if (!underWine()) EXPECT_EQ(minimised, 1);

  EXPECT_FALSE(listedWindow(desktop, 0x7ffffff0));
  auto gone = desktop.outerRectangle(0x7ffffff0);
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().message(), win::windowsError(1400).message());
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

TEST(WindowsWindowReading, MaximisedAndTopmostWindowsAreCapturedAsSuch) {
  WindowsDesktop desktop;
  TestWindow w({.title = "raised", .x = 120, .y = 130, .width = 400, .height = 300});
  ASSERT_NE(w.window(), 0u);
  HWND hwnd = win::toHwnd(w.window());
  ::SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::ShowWindow(hwnd, SW_MAXIMIZE);
  ASSERT_TRUE(waitUntil([&] { return ::IsZoomed(hwnd) != 0; }));
  auto listed = listedWindow(desktop, w.window(), WindowListing::complete);
  ASSERT_TRUE(listed);
  EXPECT_TRUE(listed->maximised);
  EXPECT_TRUE(listed->keptAbove);

  auto captured = GetVisibleWindows(desktop, "vornhall.exe");
  ASSERT_TRUE(captured) << captured.error().message();
  auto raised = std::find_if(captured->begin(), captured->end(),
                             [](const CapturedWindow& c) { return c.Title == "raised"; });
  ASSERT_NE(raised, captured->end());
  EXPECT_EQ(raised->State, CapturedState::maximised);
  EXPECT_TRUE(raised->AlwaysOnTop);
  // The place it goes back to; Wine answers GetWindowPlacement for another process's window
  // with its present, maximised rectangle.
  if (!underWine())
    EXPECT_EQ((std::array{raised->X, raised->Y, raised->Width, raised->Height}),
              (std::array{120, 130, 400, 300}));
}

}  // namespace
}  // namespace vh::os
