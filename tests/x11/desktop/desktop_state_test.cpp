// Monitors, layout capture, the foreground program and virtual desktops on the real desktop.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>

#include "base/text.h"
#include "os/linux/x11/desktop.h"
#include "tests/support/listed_window.h"
#include "tests/x11/support/x_session.h"

namespace vh::os {
namespace {

using namespace x11test;
using testing::listedWindow;

std::string realPath(const char* path) {
  char resolved[PATH_MAX];
  // If realpath fails, the path is returned unresolved.
  return realpath(path, resolved) ? resolved : path;
}

std::string ownExecutableName() {
  // /proc/self/exe links to the running executable. Its resolved file name is what
  // GetVisibleWindows is given to leave this program's windows out.
  return std::string(fileNameOf(realPath("/proc/self/exe")));
}

// Places a window and waits until the window manager has applied it.
void placeAt(LinuxDesktop& desktop, Window w, Rect r) {
  ASSERT_TRUE(desktop.place(w, r));
  // place succeeding is not enough: the window manager applies the request later, so this waits
  // until the outer rectangle matches exactly.
  ASSERT_TRUE(waitUntil([&] { return desktop.outerRectangle(w).value_or(Rect{}) == r; }));
}

const CapturedWindow* findCaptured(const std::vector<CapturedWindow>& windows,
                                   const std::string& title) {
  auto it = std::find_if(windows.begin(), windows.end(),
                         [&](const CapturedWindow& w) { return w.Title == title; });
  // The pointer refers to an element inside windows and stays valid only while that vector is
  // unchanged; null means no title matched.
  return it == windows.end() ? nullptr : &*it;
}

TEST(LinuxMonitors, PrimaryFirstWithIndexOneThenByLeftEdge) {
  LinuxDesktop desktop;
  auto monitors = GetMonitors(desktop);
  ASSERT_TRUE(monitors);
  // MAIN, the primary at x 1920, comes first with index 1. LEFT at x 0 and RIGHT at x 4480 follow
  // in order of left edge.
  EXPECT_EQ(*monitors, (std::vector<Monitor>{{1, 1920, 0, 2560, 1440, true},
                                             {2, 0, 0, 1920, 1080, false},
                                             {3, 4480, 0, 880, 1440, false}}));
}

TEST(LinuxLayoutCapture, KeepsUsersWindowsWithMonitorRelativeGeometry) {
  LinuxDesktop desktop;
  TestWindow narrow({.title = "narrow 100"});
  TestWindow wide({.title = "wide 101"});
  TestWindow right({.title = "on the right"});
  TestWindow edge({.title = "on the shared edge"});
  TestWindow dock({.title = "a dock", .type = "dock"});
  for (auto* w : {&narrow, &wide, &right, &edge, &dock}) ASSERT_NE(w->window(), 0u);
  placeAt(desktop, narrow.window(), {2000, 300, 2100, 700});
  placeAt(desktop, wide.window(), {2200, 300, 2301, 700});
  placeAt(desktop, right.window(), {4500, 50, 4800, 250});
  // Centre x 1920: the right edge of LEFT and the left edge of MAIN; MAIN comes first.
  placeAt(desktop, edge.window(), {1620, 300, 2220, 700});

  // The program's own window is left out by its executable's name.
  Display* d = session().display();
  Window own = XCreateSimpleWindow(d, DefaultRootWindow(d), 2500, 500, 400, 300, 0, 0, 0);
  XStoreName(d, own, "own window");
  // Xlib passes 32-bit property data as long values, so the pid is stored as a long.
  long pid = getpid();
  XChangeProperty(d, own, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  XMapWindow(d, own);
  XFlush(d);
  // The capture is taken only after this window is listed as shown. Otherwise "own window" could
  // be absent simply because it was not mapped yet, and the exclusion would go untested.
  ASSERT_TRUE(waitUntil([&] {
    return listedWindow(desktop, own).value_or(ListedWindow{}).state == WindowState::shown;
  }));

  auto windows = GetVisibleWindows(desktop, ownExecutableName());
  ASSERT_TRUE(windows);
  // A window 100 pixels wide is not captured, while the 101-wide one below is.
  EXPECT_FALSE(findCaptured(*windows, "narrow 100"));
  EXPECT_FALSE(findCaptured(*windows, "a dock"));
  EXPECT_FALSE(findCaptured(*windows, "own window"));
  std::string program = realPath(testWindowProgram());
  // The place alone: the command and the (first) desktop are checked where programs start again.
  auto placeOf = [](CapturedWindow w) {
    EXPECT_EQ(w.VirtualDesktop, 1) << w.Title;
    w.Arguments.clear();
    w.WorkingDirectory.clear();
    w.VirtualDesktop = 0;
    return w;
  };
  auto* kept = findCaptured(*windows, "wide 101");
  ASSERT_TRUE(kept);
  // Monitor-relative: x 2200 - 1920 = 280 on MAIN (monitor 1), with y 300 and size 101 by 400.
  EXPECT_EQ(placeOf(*kept), (CapturedWindow{"wide 101", program, 1, 280, 300, 101, 400}));
  auto* onRight = findCaptured(*windows, "on the right");
  ASSERT_TRUE(onRight);
  // RIGHT begins at 4480, so x 4500 becomes 20 on monitor 3; the size is 300 by 200.
  EXPECT_EQ(placeOf(*onRight), (CapturedWindow{"on the right", program, 3, 20, 50, 300, 200}));
  auto* onEdge = findCaptured(*windows, "on the shared edge");
  ASSERT_TRUE(onEdge);
  EXPECT_EQ(onEdge->Monitor, 1);
  // Centre (1620 + 2220) / 2 = 1920 is shared by LEFT and MAIN. MAIN is chosen, so x = 1620 - 1920
  // = -300.
  EXPECT_EQ(onEdge->X, -300);
  XDestroyWindow(d, own);
}

TEST(LinuxForeground, ExecutablePathFollowsTheActivatedWindow) {
  LinuxDesktop desktop;
  TestWindow w({.title = "foreground test window"});
  ChildProcess term = startXterm("foreground xterm");
  Window termWindow = waitForClient(term.pid());
  ASSERT_NE(w.window(), 0u);
  ASSERT_NE(termWindow, 0u);

  // xdotool's --sync can give up early on a loaded machine, so the answer is awaited.
  auto activeProgramBecomes = [&](Window window, const std::string& program) {
    xdotool({"windowactivate", "--sync", std::to_string(window)});
    std::string seen;
    // Polls until the reported executable matches, keeping the last answer so a failure message
    // can show it.
    bool reached = waitUntil([&] {
      seen = GetActiveWindowExecutablePath(desktop).value_or("");
      return seen == program;
    });
    EXPECT_TRUE(reached) << "active window's program: " << seen << ", expected " << program;
  };
  activeProgramBecomes(w.window(), realPath(testWindowProgram()));
  activeProgramBecomes(termWindow, realPath("/usr/bin/xterm"));
}

TEST(LinuxVirtualDesktop, MovesTargetMinusOneDesktopsRightStoppingAtTheLast) {
  LinuxDesktop desktop;
  auto current = [] { return xdotool({"get_desktop"}); };
  ASSERT_EQ(current(), "0\n");
  // Targets of 1 or less leave the desktop unchanged at 0.
  for (int64_t ignored : {1, 0, -3}) {
    EXPECT_TRUE(desktop.switchVirtualDesktop(ignored));
    EXPECT_EQ(current(), "0\n");
  }
  ASSERT_TRUE(desktop.switchVirtualDesktop(3));
  // From desktop 0, target 3 moves two desktops right, to desktop 2.
  EXPECT_EQ(current(), "2\n");

  xdotool({"set_desktop", "1"});
  // set_desktop takes effect through the window manager, so the switch is awaited before the next
  // step.
  ASSERT_TRUE(waitUntil([&] { return current() == "1\n"; }));
  ASSERT_TRUE(desktop.switchVirtualDesktop(3));
  EXPECT_EQ(current(), "3\n");
  ASSERT_TRUE(desktop.switchVirtualDesktop(3));  // openbox has four desktops
  // From desktop 3, another two to the right would pass the last desktop, so it stays at 3.
  EXPECT_EQ(current(), "3\n");
}

TEST(LinuxDisplayServices, DpiAwarenessAndDisplayRestoreHaveNothingToDo) {
  LinuxDesktop desktop;
  // On this desktop both calls answer success without anything to change.
  EXPECT_TRUE(desktop.usePhysicalPixels());
  EXPECT_TRUE(desktop.restoreDisplaySettings());
}

}  // namespace
}  // namespace vh::os
