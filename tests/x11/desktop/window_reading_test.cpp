// Reading windows on the real desktop: search order, titles, owners and outer rectangles.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "base/text.h"
#include "os/linux/desktop.h"
#include "tests/x11/support/x_session.h"

namespace vh::os {
namespace {

using namespace x11test;

Rect asRect(Geometry g) {
  return {g.x, g.y, g.x + g.width, g.y + g.height};
}

TEST(LinuxWindowSearch, FindsByTitleSubstringIgnoringCaseAndTheFrontmostWins) {
  LinuxDesktop desktop;
  TestWindow back({.title = "Quarterly REPORT draft", .x = 100, .y = 100});
  ASSERT_NE(back.window(), 0u);
  TestWindow front({.title = "report viewer", .x = 300, .y = 300});
  ASSERT_NE(front.window(), 0u);
  xdotool({"windowactivate", "--sync", std::to_string(front.window())});
  EXPECT_EQ(findWindowHandle(desktop, 0, "RePoRt"), front.window());

  xdotool({"windowactivate", "--sync", std::to_string(back.window())});
  EXPECT_EQ(findWindowHandle(desktop, 0, "RePoRt"), back.window());
  EXPECT_EQ(findWindowHandle(desktop, 0, "viewer"), front.window());
  EXPECT_EQ(findWindowHandle(desktop, 0, "no such window"), 0u);
}

TEST(LinuxWindowSearch, FindsTheWindowOfAProcessWithOrWithoutItsOwnPidProperty) {
  LinuxDesktop desktop;
  TestWindow tagged({.title = "tagged window"});
  TestWindow untagged({.title = "untagged window", .x = 600, .pid = false});
  ChildProcess term = startXterm("terminal window");
  Window termWindow = waitForClient(term.pid());
  ASSERT_NE(tagged.window(), 0u);
  ASSERT_NE(untagged.window(), 0u);
  ASSERT_NE(termWindow, 0u);

  EXPECT_EQ(findWindowHandle(desktop, tagged.pid(), ""), tagged.window());
  EXPECT_EQ(findWindowHandle(desktop, term.pid(), ""), termWindow);
  // Without _NET_WM_PID the X server still knows which client made the window.
  EXPECT_EQ(desktop.GetWindowThreadProcessId(untagged.window()),
            static_cast<ProcessId>(untagged.pid()));
  EXPECT_EQ(findWindowHandle(desktop, untagged.pid(), ""), untagged.window());
}

TEST(LinuxWindowListing, ListsEveryManagedWindowWithTheTitleAndOwnerOfTheOneWindowCalls) {
  LinuxDesktop desktop;
  TestWindow tagged({.title = "tagged window"});
  TestWindow untagged({.title = "untagged window", .x = 600, .pid = false});
  TestWindow minimised({.title = "minimised window", .x = 300});
  TestWindow elsewhere({.title = "window on desktop 2", .x = 400});
  ChildProcess term = startXterm("Grüße aus xterm");
  Window termWindow = waitForClient(term.pid());
  std::vector<Window> all = {tagged.window(), untagged.window(), minimised.window(),
                             elsewhere.window(), termWindow};
  ASSERT_EQ(std::count(all.begin(), all.end(), 0u), 0);
  xdotool({"windowminimize", "--sync", std::to_string(minimised.window())});
  xdotool({"set_desktop_for_window", std::to_string(elsewhere.window()), "1"});
  ASSERT_TRUE(waitUntil([&] {
    return hasWmState(minimised.window(), "_NET_WM_STATE_HIDDEN") &&
           !desktop.IsWindowVisible(elsewhere.window());
  }));

  // Twice: the second listing takes the owners it kept from the first.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto listed = desktop.listPlaceableWindows();
    ASSERT_TRUE(listed);
    for (Window w : all) {
      auto it = std::find_if(listed->begin(), listed->end(),
                             [&](const WindowFacts& f) { return f.handle == w; });
      ASSERT_NE(it, listed->end()) << w;
      EXPECT_EQ(it->title, desktop.GetWindowText(w).value_or("?"));
      EXPECT_NE(it->pid, 0u);
      EXPECT_EQ(it->pid, desktop.GetWindowThreadProcessId(w));
    }
  }
  EXPECT_EQ(findWindowHandle(desktop, 0, "minimised"), minimised.window());
  EXPECT_EQ(findWindowHandle(desktop, elsewhere.pid(), ""), elsewhere.window());
}

// The listing is kept between searches from the desktop's notices; a change another client made
// just before a search must show in it all the same.
TEST(LinuxWindowListing, ShowsEveryChangeMadeBeforeTheSearchAtOnce) {
  LinuxDesktop desktop;
  auto alpha = std::make_unique<TestWindow>(TestWindowOptions{.title = "alpha"});
  auto beta = std::make_unique<TestWindow>(TestWindowOptions{.title = "beta", .x = 500});
  const Window a = alpha->window(), b = beta->window();
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  auto titleOf = [&](Window w) -> std::string {
    auto listed = desktop.listPlaceableWindows();
    if (!listed) return "<no listing>";
    for (const auto& facts : *listed)
      if (facts.handle == w) return facts.title;
    return "<not listed>";
  };
  auto frontOf = [&](Window x, Window y) {
    auto listed = desktop.listPlaceableWindows().value_or(std::vector<WindowFacts>{});
    for (const auto& facts : listed)
      if (facts.handle == x || facts.handle == y) return facts.handle;
    return Window{0};
  };
  EXPECT_EQ(titleOf(a), "alpha");

  // Renamed from this test's own connection: the server has the new title when XSync returns,
  // microseconds before the search, long before a notice could have been read on its own.
  Display* d = session().display();
  for (const char* title : {"alpha renamed", "alpha again"}) {
    XChangeProperty(d, a, XInternAtom(d, "_NET_WM_NAME", False),
                    XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title), std::strlen(title));
    XSync(d, False);
    EXPECT_EQ(titleOf(a), title);
  }
  for (Window front : {a, b, a}) {
    xdotool({"windowactivate", "--sync", std::to_string(front)});
    EXPECT_EQ(frontOf(a, b), front);
  }
  TestWindow gamma({.title = "gamma", .x = 800});
  ASSERT_NE(gamma.window(), 0u);
  EXPECT_EQ(titleOf(gamma.window()), "gamma");
  EXPECT_EQ(findWindowHandle(desktop, gamma.pid(), ""), gamma.window());

  // A closed window leaves the listing (the window manager drops it in steps of its own).
  beta.reset();
  EXPECT_TRUE(waitUntil([&] { return titleOf(b) == "<not listed>"; }));
}

// Window tasks wake together at a notice and search at once; a search that shares another's
// round trip must still see every change made before it began.
TEST(LinuxWindowListing, SearchesMadeAtTheSameTimeEachSeeEveryChangeMadeBeforeThem) {
  LinuxDesktop desktop;
  TestWindow w({.title = "shared 0"});
  ASSERT_NE(w.window(), 0u);
  ASSERT_TRUE(desktop.listPlaceableWindows());
  Display* d = session().display();
  constexpr int searchers = 4;
  for (int round = 1; round <= 10; ++round) {
    const std::string title = "shared " + std::to_string(round);
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::string> seen(searchers);
    std::vector<std::thread> threads;
    for (int i = 0; i < searchers; ++i)
      threads.emplace_back([&, i] {
        ++ready;
        while (!go) std::this_thread::yield();
        for (const auto& facts :
             desktop.listPlaceableWindows().value_or(std::vector<WindowFacts>{}))
          if (facts.handle == w.window()) seen[i] = facts.title;
      });
    while (ready < searchers) std::this_thread::yield();
    XChangeProperty(d, w.window(), XInternAtom(d, "_NET_WM_NAME", False),
                    XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), title.size());
    XSync(d, False);
    go = true;
    for (auto& t : threads) t.join();
    for (int i = 0; i < searchers; ++i) EXPECT_EQ(seen[i], title) << "searcher " << i;
  }
}

TEST(LinuxWindowReading, TitlesComeFromEitherNamePropertyAndAreCappedAt511Units) {
  LinuxDesktop desktop;
  std::string longTitle;
  for (int i = 0; i < 300; ++i) longTitle += "\xC3\xBC\xF0\x9F\x98\x80";  // ü and an emoji: 3 units
  TestWindow wide({.title = longTitle});
  ChildProcess term = startXterm("Grüße aus xterm");
  Window termWindow = waitForClient(term.pid());
  ASSERT_NE(wide.window(), 0u);
  ASSERT_NE(termWindow, 0u);

  auto title = desktop.GetWindowText(wide.window());
  ASSERT_TRUE(title);
  EXPECT_EQ(utf16Length(*title), 511u);  // 170 pairs (510 units) and one more ü
  EXPECT_TRUE(startsWith(longTitle, *title));
  // xterm sets only WM_NAME, in Latin-1.
  EXPECT_EQ(desktop.GetWindowText(termWindow).value_or(""), "Grüße aus xterm");
  EXPECT_FALSE(desktop.GetWindowText(0x7ffffff));
}

TEST(LinuxWindowReading, OuterRectangleIsTheFrameAndHiddenWindowsAreNotVisible) {
  LinuxDesktop desktop;
  TestWindow w({.title = "framed", .x = 2100, .y = 150, .width = 500, .height = 400});
  ASSERT_NE(w.window(), 0u);
  EXPECT_TRUE(desktop.IsWindowVisible(w.window()));
  Rect frame;
  ASSERT_TRUE(waitUntil([&] {
    frame = asRect(frameGeometry(w.window()));
    return desktop.GetWindowRect(w.window()).value_or(Rect{}) == frame;
  })) << "ours "
      << desktop.GetWindowRect(w.window())->Left << " frame " << frame.Left;
  // The frame adds to the client's 500 x 400.
  EXPECT_GT(frame.Right - frame.Left, 500);
  EXPECT_GT(frame.Bottom - frame.Top, 400);

  xdotool({"windowminimize", "--sync", std::to_string(w.window())});
  // The window manager unmaps the window and marks it hidden in two steps; under load the
  // second can follow the first by a moment.
  EXPECT_TRUE(waitUntil([&] { return !desktop.IsWindowVisible(w.window()); }));
  EXPECT_FALSE(desktop.IsWindowVisible(0x7ffffff));
  EXPECT_FALSE(desktop.GetWindowRect(0x7ffffff));
}

TEST(LinuxWindowReading, DocksAndDesktopWindowsAreShellWindows) {
  LinuxDesktop desktop;
  TestWindow dock({.title = "panel", .type = "dock"});
  TestWindow background({.title = "desktop icons", .type = "desktop"});
  TestWindow normal({.title = "editor"});
  ASSERT_NE(normal.window(), 0u);
  ASSERT_NE(dock.window(), 0u);
  ASSERT_NE(background.window(), 0u);
  EXPECT_TRUE(desktop.IsShellWindow(dock.window()));
  EXPECT_TRUE(desktop.IsShellWindow(background.window()));
  EXPECT_FALSE(desktop.IsShellWindow(normal.window()));
}

}  // namespace
}  // namespace vh::os
