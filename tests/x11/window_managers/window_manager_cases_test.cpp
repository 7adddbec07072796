// The placement cases under the window manager the session runs ($VORNHALL_TEST_WINDOW_MANAGER:
// openbox, xfwm4, kwin_x11, metacity, mutter, fluxbox, icewm), each checked against the outer
// rectangle the window manager declares (the client grown by _NET_FRAME_EXTENTS): a launched
// window found and placed (under xfwm4 the first window opens with no stacking order
// published), a minimised window restored and placed, teardown ending the programs, and where
// a launched window is first shown.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/x11/engine/engine_on_x11.h"
#include "tests/x11/window_managers/first_frames.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using x11test::Geometry;
using x11test::outerFrame;
using x11test::waitForClient;
using x11test::waitUntil;

// Every window goes to monitor 1 (MAIN, 2560x1440 at (1920, 0)): it is the only one of the
// test desktop's monitors with a RandR output behind it, and the window managers built on GTK
// (xfwm4) know only monitors with outputs, keeping windows within them; on a real desktop
// every monitor has one. The x11 layer covers the other monitors under openbox.
TEST_F(EngineOnX11, LaunchedWindowsLandOnTheirFramesAndTeardownEndsTheirPrograms) {
  auto ws = workspace({
      step(1, "application", x11test::testWindowProgram(),
           {"--title", "alpha window", "--x", "30", "--y", "30", "--width", "300", "--height",
            "200"},
           WindowRules{"", 1, 100, 50, 800, 500}),
      step(2, "application", "xterm", {"-T", "beta term"}, WindowRules{"", 1, 1000, 600, 600, 400}),
  });
  ASSERT_TRUE(activate(ws));
  auto started = startedPrograms(manager, "x11");
  ASSERT_EQ(started.size(), 2u);
  pid_t alpha = started[0], beta = started[1];
  Window alphaWindow = waitForClient(alpha, 10s), betaWindow = waitForClient(beta, 10s);
  ASSERT_NE(alphaWindow, 0u);
  ASSERT_NE(betaWindow, 0u);

  auto placed = [&] {
    Geometry term = outerFrame(betaWindow);
    // xterm sizes itself in whole character cells, so its size may come out a little smaller.
    return outerFrame(alphaWindow) == Geometry{2020, 50, 800, 500} && term.x == 2920 &&
           term.y == 600 && term.width <= 600 && term.width > 580 && term.height <= 400 &&
           term.height > 370;
  };
  EXPECT_TRUE(waitUntil(placed, 20s));
  manager.waitForTasks();  // the re-placements keep it there
  EXPECT_TRUE(placed()) << outerFrame(alphaWindow) << " " << outerFrame(betaWindow);
  // Each program is filed when started and again when its window was found.
  EXPECT_EQ(manager.filedProcessIds("x11").size(), 4u);

  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  EXPECT_TRUE(waitUntil([&] { return !running(alpha) && !running(beta); }));
  EXPECT_EQ(manager.ActiveWorkspace(), nullptr);
}

TEST_F(EngineOnX11, AMinimisedWindowIsRestoredAndPlacedOnItsFrame) {
  x11test::TestWindow minimised({.title = "minimised notes", .x = 200, .y = 200});
  std::string id = std::to_string(minimised.window());
  ASSERT_NE(minimised.window(), 0u);
  x11test::xdotool({"windowminimize", "--sync", id});
  ASSERT_TRUE(
      waitUntil([&] { return x11test::hasWmState(minimised.window(), "_NET_WM_STATE_HIDDEN"); }));

  auto ws = workspace(
      {step(1, "application", "true", {}, WindowRules{"minimised notes", 1, 1500, 20, 600, 500})});
  ASSERT_TRUE(activate(ws));
  auto placed = [&] { return outerFrame(minimised.window()) == Geometry{3420, 20, 600, 500}; };
  EXPECT_TRUE(waitUntil(placed, 5s)) << outerFrame(minimised.window());
  EXPECT_FALSE(x11test::hasWmState(minimised.window(), "_NET_WM_STATE_HIDDEN"));
  manager.waitForTasks();
  EXPECT_TRUE(placed()) << outerFrame(minimised.window());
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
}

// The window is placed between its creation and its mapping, so every one of these window
// managers (openbox, xfwm4, kwin_x11, metacity, mutter, fluxbox, icewm) shows it first in place:
// none overrides a position and size the window asks for as the user's. Without that each one
// shows it first where the program asked. A program that maps its window in the same breath as
// it makes it (plain Xlib, xterm) can be mapped before the placement lands; the search's
// placement then moves it a moment later.
TEST_F(EngineOnX11, ALaunchedWindowIsFirstShownInPlace) {
  // A window already open, as on any desktop in use: its frame tells the size of the new
  // window's before the window manager can (fluxbox never tells it before mapping).
  x11test::TestWindow bystander({.title = "bystander", .x = 200, .y = 200});
  ASSERT_NE(bystander.window(), 0u);
  x11test::xdotool({"windowactivate", "--sync", std::to_string(bystander.window())});
  x11test::FirstFrames frames;
  // The program asks for a place of its own and maps its window a moment after making it, as
  // toolkits do once they have laid it out; the moment is ample here, so that a loaded machine
  // does not decide what is checked: what each window manager does with the window's request.
  // How early real programs map is the benchmark's concern (bench/first_frame_bench.cpp).
  auto ws = workspace({step(1, "application", x11test::testWindowProgram(),
                            {"--title", "early window", "--x", "30", "--y", "30", "--width", "300",
                             "--height", "200", "--map-delay-ms", "150"},
                            WindowRules{"", 1, 1200, 700, 600, 400})});
  ASSERT_TRUE(activate(ws));
  auto filed = manager.filedProcessIds("x11");
  ASSERT_FALSE(filed.empty());
  Window w = waitForClient(static_cast<pid_t>(filed[0]), 10s);
  ASSERT_NE(w, 0u);
  const Geometry target{3120, 700, 600, 400};
  EXPECT_TRUE(waitUntil([&] { return outerFrame(w) == target; }, 10s)) << outerFrame(w);

  std::optional<Geometry> first;
  ASSERT_TRUE(waitUntil([&] { return (first = frames.firstOuter(w)).has_value(); }));
  EXPECT_EQ(*first, target) << x11test::session().windowManager()
                            << " showed the window first elsewhere";
  manager.waitForTasks();
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
}

}  // namespace
}  // namespace vh
