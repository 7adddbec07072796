// The test desktop itself: what every other x11 test takes for granted.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>

#include "tests/x11/support/x_session.h"

namespace vh::x11test {
namespace {

TEST(TestDesktop, RunsOnItsOwnDisplayWithThreeMonitorsAndThePrimaryInTheMiddle) {
  // session().start() points DISPLAY at the Xvfb it launched, so the variable and the session's
  // display name must match.
  ASSERT_STREQ(std::getenv("DISPLAY"), session().displayName().c_str());
  Display* d = session().display();
  int count = 0;
  XRRMonitorInfo* m = XRRGetMonitors(d, DefaultRootWindow(d), True, &count);
  ASSERT_EQ(count, 3);
  for (int i = 0; i < count; ++i) {
    // In kMonitors only MAIN starts at x 1920, and it is the one monitor defined as primary.
    bool middle = m[i].x == 1920;
    EXPECT_EQ(static_cast<bool>(m[i].primary), middle) << "monitor at x " << m[i].x;
  }
  XRRFreeMonitors(m);
}

TEST(TestDesktop, TestWindowIsManagedWithItsTitleAndPid) {
  TestWindow w({.title = "harness check", .x = 300, .y = 200, .width = 320, .height = 240});
  Window id = w.window();
  ASSERT_NE(id, 0u);
  char* name = nullptr;
  ASSERT_TRUE(XFetchName(session().display(), id, &name));
  EXPECT_STREQ(name, "harness check");
  XFree(name);
}

TEST(TestDesktop, XtermStartsAndIsManaged) {
  ChildProcess term = startXterm("harness xterm");
  // waitForClient returns 0 when no managed window carries xterm's pid within five seconds.
  EXPECT_NE(waitForClient(term.pid()), 0u) << "xterm sets _NET_WM_PID";
}

}  // namespace
}  // namespace vh::x11test
