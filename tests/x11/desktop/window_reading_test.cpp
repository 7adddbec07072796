// Reading windows on the real desktop: search order, listings with titles, owners, states and
// outer rectangles.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "base/text.h"
#include "os/linux/x11/desktop.h"
#include "tests/support/listed_window.h"
#include "tests/x11/support/x_session.h"

namespace vh::os {
namespace {

using namespace x11test;
using testing::listedWindow;

// Both titles contain "report" in different letter case, so the search must ignore case, and the
// window activated last must win the tie.
TEST(LinuxWindowSearch, FindsByTitleSubstringIgnoringCaseAndTheFrontmostWins) {
  LinuxDesktop desktop;
  TestWindow back({.title = "Quarterly REPORT draft", .x = 100, .y = 100});
  ASSERT_NE(back.window(), 0u);
  TestWindow front({.title = "report viewer", .x = 300, .y = 300});
  ASSERT_NE(front.window(), 0u);
  // With --sync xdotool waits until the window is active, so the stacking order is settled before
  // the search reads it.
  xdotool({"windowactivate", "--sync", std::to_string(front.window())});
  EXPECT_EQ(findWindowHandle(desktop, 0, "RePoRt"), front.window());

  // Activating the back window reverses the order: the shared query now returns it, while
  // "viewer", found only in the other title, still finds the other window.
  xdotool({"windowactivate", "--sync", std::to_string(back.window())});
  EXPECT_EQ(findWindowHandle(desktop, 0, "RePoRt"), back.window());
  EXPECT_EQ(findWindowHandle(desktop, 0, "viewer"), front.window());
  // Zero stands for no match.
  EXPECT_EQ(findWindowHandle(desktop, 0, "no such window"), 0u);
}

TEST(LinuxWindowSearch, FindsTheWindowOfAProcessWithOrWithoutItsOwnPidProperty) {
  LinuxDesktop desktop;
  TestWindow tagged({.title = "tagged window"});
  TestWindow untagged({.title = "untagged window", .x = 600, .pid = false});
  // waitForClient looks up xterm's client window by its process id; 0 means none appeared in time.
  ChildProcess term = startXterm("terminal window");
  Window termWindow = waitForClient(term.pid());
  ASSERT_NE(tagged.window(), 0u);
  ASSERT_NE(untagged.window(), 0u);
  ASSERT_NE(termWindow, 0u);

  EXPECT_EQ(findWindowHandle(desktop, tagged.pid(), ""), tagged.window());
  EXPECT_EQ(findWindowHandle(desktop, term.pid(), ""), termWindow);
  // Without _NET_WM_PID the X server still knows which client made the window.
  EXPECT_EQ(desktop.windowOwner(untagged.window()), static_cast<ProcessId>(untagged.pid()));
  // The search by process id must reach the untagged window through that same server-side owner.
  EXPECT_EQ(findWindowHandle(desktop, untagged.pid(), ""), untagged.window());
}

TEST(LinuxWindowListing, ListsEveryManagedWindowWithItsTitleOwnerAndState) {
  LinuxDesktop desktop;
  TestWindow tagged({.title = "tagged window"});
  TestWindow untagged({.title = "untagged window", .x = 600, .pid = false});
  TestWindow minimised({.title = "minimised window", .x = 300});
  TestWindow elsewhere({.title = "window on desktop 2", .x = 400});
  ChildProcess term = startXterm("Grüße aus xterm");
  Window termWindow = waitForClient(term.pid());
  // The facts each window must show; the state is compared only in the complete listing.
  struct Expected {
    Window window;
    std::string title;
    pid_t pid;
    WindowState state;
  };
  const std::vector<Expected> all = {
      {tagged.window(), "tagged window", tagged.pid(), WindowState::shown},
      {untagged.window(), "untagged window", untagged.pid(), WindowState::shown},
      {minimised.window(), "minimised window", minimised.pid(), WindowState::minimised},
      {elsewhere.window(), "window on desktop 2", elsewhere.pid(), WindowState::onOtherDesktop},
      {termWindow, "Grüße aus xterm", term.pid(), WindowState::shown}};
  for (const auto& e : all) ASSERT_NE(e.window, 0u) << e.title;
  // Minimise one window and send another to desktop index 1; set_desktop_for_window is run without
  // --sync, hence the wait below.
  xdotool({"windowminimize", "--sync", std::to_string(minimised.window())});
  xdotool({"set_desktop_for_window", std::to_string(elsewhere.window()), "1"});
  // Wait both for the window manager's hidden mark and for the desktop's own listing to report the
  // other desktop, so the loop starts from settled facts.
  ASSERT_TRUE(waitUntil([&] {
    return hasWmState(minimised.window(), "_NET_WM_STATE_HIDDEN") &&
           listedWindow(desktop, elsewhere.window()).value_or(ListedWindow{}).state ==
               WindowState::onOtherDesktop;
  }));

  // Twice each: the second listing takes the owners it kept from the first.
  for (auto listing : {WindowListing::placeable, WindowListing::complete, WindowListing::placeable,
                       WindowListing::complete}) {
    SCOPED_TRACE(listing == WindowListing::placeable ? "placeable" : "complete");
    for (const auto& e : all) {
      // listedWindow picks the window out of the listing of the given kind.
      auto listed = listedWindow(desktop, e.window, listing);
      ASSERT_TRUE(listed) << e.title;
      EXPECT_EQ(listed->title, e.title);
      EXPECT_EQ(listed->pid, static_cast<ProcessId>(e.pid));
      // The owner read directly must agree with the pid the listing gave.
      EXPECT_EQ(desktop.windowOwner(e.window), static_cast<ProcessId>(e.pid));
      if (listing == WindowListing::complete) {
        EXPECT_EQ(listed->state, e.state) << e.title;
      }
    }
  }
  // Windows that are minimised or on another desktop are still found by title and by process id.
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
  // Separate markers tell a failed listing apart from a listing that lacks the window.
  auto titleOf = [&](Window w) -> std::string {
    auto listed = desktop.listWindows(WindowListing::placeable);
    if (!listed) return "<no listing>";
    for (const auto& facts : *listed)
      if (facts.handle == w) return facts.title;
    return "<not listed>";
  };
  // Returns whichever of the two windows the listing names first; the checks below expect that to
  // be the front one.
  auto frontOf = [&](Window x, Window y) {
    auto listed =
        desktop.listWindows(WindowListing::placeable).value_or(std::vector<ListedWindow>{});
    for (const auto& facts : listed)
      if (facts.handle == x || facts.handle == y) return facts.handle;
    return Window{0};
  };
  EXPECT_EQ(titleOf(a), "alpha");

  // Renamed from this test's own connection: the server has the new title when XSync returns,
  // microseconds before the search, long before a notice could have been read on its own.
  Display* d = session().display();
  // Two renames in a row: the second must show even though a listing was already taken after the
  // first.
  for (const char* title : {"alpha renamed", "alpha again"}) {
    XChangeProperty(d, a, XInternAtom(d, "_NET_WM_NAME", False),
                    XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title), std::strlen(title));
    XSync(d, False);
    EXPECT_EQ(titleOf(a), title);
  }
  // The order a, b, a makes every activation flip which window is in front, including back again.
  for (Window front : {a, b, a}) {
    xdotool({"windowactivate", "--sync", std::to_string(front)});
    EXPECT_EQ(frontOf(a, b), front);
  }
  // A window created after the listing was first made must appear in the very next one.
  TestWindow gamma({.title = "gamma", .x = 800});
  ASSERT_NE(gamma.window(), 0u);
  EXPECT_EQ(titleOf(gamma.window()), "gamma");
  EXPECT_EQ(findWindowHandle(desktop, gamma.pid(), ""), gamma.window());

  // A closed window leaves the listing (the window manager drops it in steps of its own).
  beta.reset();
  // The listing is polled, since the window manager drops the closed window only some time after
  // it is destroyed.
  EXPECT_TRUE(waitUntil([&] { return titleOf(b) == "<not listed>"; }));
}

// Window tasks wake together at a notice and search at once; a search that shares another's
// round trip must still see every change made before it began.
TEST(LinuxWindowListing, SearchesMadeAtTheSameTimeEachSeeEveryChangeMadeBeforeThem) {
  LinuxDesktop desktop;
  TestWindow w({.title = "shared 0"});
  ASSERT_NE(w.window(), 0u);
  // One listing before the rounds, so every search below runs against a listing that is already
  // kept.
  ASSERT_TRUE(desktop.listWindows(WindowListing::placeable));
  Display* d = session().display();
  constexpr int searchers = 4;
  for (int round = 1; round <= 10; ++round) {
    const std::string title = "shared " + std::to_string(round);
    // Each thread bumps ready, then spins on go; the main thread renames only after all have
    // started, so every search begins after the rename.
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::string> seen(searchers);
    std::vector<std::thread> threads;
    for (int i = 0; i < searchers; ++i)
      threads.emplace_back([&, i] {
        ++ready;
        while (!go) std::this_thread::yield();
        for (const auto& facts :
             desktop.listWindows(WindowListing::placeable).value_or(std::vector<ListedWindow>{}))
          if (facts.handle == w.window()) seen[i] = facts.title;
      });
    while (ready < searchers) std::this_thread::yield();
    XChangeProperty(d, w.window(), XInternAtom(d, "_NET_WM_NAME", False),
                    XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), title.size());
    // XSync makes the server hold the new title before go releases any searcher.
    XSync(d, False);
    go = true;
    // seen[i] is written only by thread i and read after join, so it needs no lock.
    for (auto& t : threads) t.join();
    // Every searcher must report this round's title; ten rounds repeat the race.
    for (int i = 0; i < searchers; ++i) EXPECT_EQ(seen[i], title) << "searcher " << i;
  }
}

TEST(LinuxWindowReading, TitlesComeFromEitherNamePropertyAndAreCappedAt511Units) {
  LinuxDesktop desktop;
  std::string longTitle;
  // ü takes 2 bytes and one UTF-16 unit, the emoji 4 bytes and two units; 300 repetitions give 900
  // units, far over the cap.
  for (int i = 0; i < 300; ++i) longTitle += "\xC3\xBC\xF0\x9F\x98\x80";  // ü and an emoji: 3 units
  TestWindow wide({.title = longTitle});
  ChildProcess term = startXterm("Grüße aus xterm");
  Window termWindow = waitForClient(term.pid());
  ASSERT_NE(wide.window(), 0u);
  ASSERT_NE(termWindow, 0u);

  auto title = listedWindow(desktop, wide.window()).value_or(ListedWindow{}).title;
  EXPECT_EQ(utf16Length(title), 511u);  // 170 pairs (510 units) and one more ü
  // After 511 units the next emoji would need units 512 and 513, so the title stops before it; it
  // must still be a prefix of the original.
  EXPECT_TRUE(startsWith(longTitle, title));
  // xterm sets only WM_NAME, in Latin-1.
  EXPECT_EQ(listedWindow(desktop, termWindow).value_or(ListedWindow{}).title, "Grüße aus xterm");
}

TEST(LinuxWindowReading, OuterRectangleIsTheFrameAndMinimisedWindowsAreNotShown) {
  LinuxDesktop desktop;
  TestWindow w({.title = "framed", .x = 2100, .y = 150, .width = 500, .height = 400});
  ASSERT_NE(w.window(), 0u);
  // A freshly mapped window is listed as shown.
  EXPECT_EQ(listedWindow(desktop, w.window()).value_or(ListedWindow{}).state, WindowState::shown);
  Rect frame;
  // Poll until both the desktop's outer rectangle and the listing's equal the frame geometry,
  // since the window manager frames the window a moment after mapping.
  ASSERT_TRUE(waitUntil([&] {
    frame = asRect(frameGeometry(w.window()));
    return desktop.outerRectangle(w.window()).value_or(Rect{}) == frame &&
           listedWindow(desktop, w.window()).value_or(ListedWindow{}).outer == frame;
  })) << "ours "
      << desktop.outerRectangle(w.window())->Left << " frame " << frame.Left;
  // The frame adds to the client's 500 x 400.
  EXPECT_GT(frame.Right - frame.Left, 500);
  EXPECT_GT(frame.Bottom - frame.Top, 400);

  xdotool({"windowminimize", "--sync", std::to_string(w.window())});
  // The window manager unmaps the window and marks it hidden in two steps; under load the
  // second can follow the first by a moment.
  EXPECT_TRUE(waitUntil([&] {
    return listedWindow(desktop, w.window()).value_or(ListedWindow{}).state ==
           WindowState::minimised;
  }));
  // A window id with no window behind it yields nothing from the listing or from outerRectangle.
  EXPECT_FALSE(listedWindow(desktop, 0x7ffffff));
  EXPECT_FALSE(desktop.outerRectangle(0x7ffffff));
}

TEST(LinuxWindowListing, DocksAndDesktopWindowsArePartOfTheShell) {
  LinuxDesktop desktop;
  TestWindow dock({.title = "panel", .type = "dock"});
  TestWindow background({.title = "desktop icons", .type = "desktop"});
  TestWindow normal({.title = "editor"});
  ASSERT_NE(normal.window(), 0u);
  ASSERT_NE(dock.window(), 0u);
  ASSERT_NE(background.window(), 0u);
  // A window missing from the listing falls back to a default ListedWindow, so only a listed
  // window can pass the first two checks.
  auto isShell = [&](Window w) { return listedWindow(desktop, w).value_or(ListedWindow{}).shell; };
  EXPECT_TRUE(isShell(dock.window()));
  EXPECT_TRUE(isShell(background.window()));
  EXPECT_FALSE(isShell(normal.window()));
}

}  // namespace
}  // namespace vh::os
