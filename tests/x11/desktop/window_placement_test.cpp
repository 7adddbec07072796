// Placing windows on the real desktop: the outer rectangle lands where asked, also after the
// window was minimised or maximised.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <future>

#include "os/linux/x11/desktop.h"
#include "tests/support/listed_window.h"
#include "tests/x11/support/x_session.h"

namespace vh::os {
namespace {

using namespace x11test;
using testing::listedWindow;

constexpr Rect kTarget{2020, 100, 2980, 700};  // (2020, 100) 960 x 600, on the middle monitor

void place(LinuxDesktop& desktop, Window w) {
  ASSERT_TRUE(desktop.place(w, kTarget));
}

// Placement is applied by the window manager a moment later.
bool landsOn(LinuxDesktop& desktop, Window w, Rect expected) {
  return waitUntil([&] {
    return desktop.outerRectangle(w).value_or(Rect{}) == expected &&
           asRect(frameGeometry(w)) == expected;
  });
}

TEST(LinuxWindowPlacement, OuterRectangleLandsExactlyWhereAsked) {
  LinuxDesktop desktop;
  TestWindow w({.title = "placed", .x = 50, .y = 50, .width = 300, .height = 200});
  ASSERT_NE(w.window(), 0u);
  place(desktop, w.window());
  EXPECT_TRUE(landsOn(desktop, w.window(), kTarget))
      << "now at " << desktop.outerRectangle(w.window())->Left << ","
      << desktop.outerRectangle(w.window())->Top;
}

TEST(LinuxWindowPlacement, XtermKeepsThePositionAndRoundsTheSizeToItsCharacterCells) {
  LinuxDesktop desktop;
  ChildProcess term = startXterm("placed xterm");
  Window w = waitForClient(term.pid());
  ASSERT_NE(w, 0u);
  place(desktop, w);
  // xterm asks for resize increments of one character cell, so the window manager may shrink
  // the size to a whole number of cells: compare with what the window manager reports.
  Rect settled;
  ASSERT_TRUE(waitUntil([&] {
    settled = asRect(frameGeometry(w));
    return settled.Left == 2020 && settled.Top == 100 &&
           desktop.outerRectangle(w).value_or(Rect{}) == settled;
  }));
  EXPECT_LE(settled.Right - settled.Left, 960);
  EXPECT_GT(settled.Right - settled.Left, 960 - 20);
  EXPECT_LE(settled.Bottom - settled.Top, 600);
  EXPECT_GT(settled.Bottom - settled.Top, 600 - 30);
}

// A search can find a window in the window manager's list before the window manager has framed
// it; a size computed then without the frame would be off by the frame. Here the placement is
// asked before the window is even shown, and another client shows it meanwhile (opening its
// connection first, so the placement's request is all but sure to come first).
TEST(LinuxWindowPlacement, AWindowPlacedBeforeItIsFramedLandsExactlyOnceItIs) {
  LinuxDesktop desktop;
  Display* d = session().display();
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 50, 50, 300, 200, 0, 0, 0);
  XSync(d, False);
  // This thread's connection and the desktop's notices are ready before the race begins.
  ASSERT_FALSE(listedWindow(desktop, w));
  desktop.windowChanges();
  auto shown = std::async(std::launch::async, [w] {
    Display* own = XOpenDisplay(nullptr);
    if (!own) return;
    XMapWindow(own, w);
    XCloseDisplay(own);
  });
  EXPECT_TRUE(desktop.place(w, kTarget));
  shown.get();
  EXPECT_TRUE(landsOn(desktop, w, kTarget))
      << "now " << frameGeometry(w).x << "," << frameGeometry(w).y << " " << frameGeometry(w).width
      << "x" << frameGeometry(w).height;
  XDestroyWindow(d, w);
  XSync(d, False);
}

TEST(LinuxWindowPlacement, MinimisedWindowIsRestoredThenPlacedExactly) {
  LinuxDesktop desktop;
  TestWindow w({.title = "minimised", .x = 200, .y = 200});
  ASSERT_NE(w.window(), 0u);
  xdotool({"windowminimize", "--sync", std::to_string(w.window())});
  ASSERT_TRUE(waitUntil([&] { return hasWmState(w.window(), "_NET_WM_STATE_HIDDEN"); }));

  desktop.restore(w.window());
  EXPECT_EQ(listedWindow(desktop, w.window()).value_or(ListedWindow{}).state, WindowState::shown);
  place(desktop, w.window());
  EXPECT_TRUE(landsOn(desktop, w.window(), kTarget));
}

TEST(LinuxWindowPlacement, MaximisedWindowIsRestoredThenPlacedExactly) {
  LinuxDesktop desktop;
  TestWindow w({.title = "maximised", .x = 200, .y = 200});
  ASSERT_NE(w.window(), 0u);
  maximize(w.window());
  ASSERT_TRUE(waitUntil([&] { return hasWmState(w.window(), "_NET_WM_STATE_MAXIMIZED_HORZ"); }));

  desktop.restore(w.window());
  EXPECT_FALSE(hasWmState(w.window(), "_NET_WM_STATE_MAXIMIZED_HORZ"));
  place(desktop, w.window());
  EXPECT_TRUE(landsOn(desktop, w.window(), kTarget));
}

TEST(LinuxWindowPlacement, AWindowThatIsGoneIsAnError) {
  LinuxDesktop desktop;
  EXPECT_FALSE(desktop.place(0x7ffffff, Rect{0, 0, 500, 500}));
}

}  // namespace
}  // namespace vh::os
