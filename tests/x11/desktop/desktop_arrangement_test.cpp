// The rule's arrangements on the real desktop when they cannot be done: a hint the window
// manager does not announce, a window that is gone. Each answers an error at once and leaves
// the window as it was; what the window manager does when it can is checked under every window
// manager (tests/x11/window_managers/window_arrangement_test.cpp).

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <functional>

#include "os/linux/x11/desktop.h"
#include "tests/x11/support/x_session.h"

namespace vh::os {
namespace {

using namespace x11test;

struct Arrangement {
  const char* name;
  std::function<Result<void>(LinuxDesktop&, Window)> ask;
  // The error when the window manager announces none of the hints.
  const char* unannounced;
};

const Arrangement arrangements[] = {
    {"desktop two", [](LinuxDesktop& d, Window w) { return d.moveToVirtualDesktop(w, 2); },
     "the window manager (Openbox) does not offer _NET_WM_DESKTOP"},
    {"every desktop", [](LinuxDesktop& d, Window w) { return d.showOnAllDesktops(w); },
     "the window manager (Openbox) offers neither _NET_WM_DESKTOP nor _NET_WM_STATE_STICKY"},
    {"on top", [](LinuxDesktop& d, Window w) { return d.keepAbove(w); },
     "the window manager (Openbox) does not offer _NET_WM_STATE_ABOVE"},
    {"maximised", [](LinuxDesktop& d, Window w) { return d.maximise(w); },
     "the window manager (Openbox) does not offer _NET_WM_STATE_MAXIMIZED_VERT"},
};

TEST(LinuxWindowArrangement, AHintTheWindowManagerDoesNotAnnounceIsRefusedByName) {
  LinuxDesktop desktop;
  TestWindow window({.title = "unarranged"});
  Window w = window.window();
  ASSERT_NE(w, 0u);
  // Openbox handles these requests; only its announcement says otherwise, so a request sent
  // anyway would show on the window.
  announceOnly({"_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_NUMBER_OF_DESKTOPS"});
  for (const auto& a : arrangements) {
    SCOPED_TRACE(a.name);
    auto outcome = a.ask(desktop, w);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().message(), a.unannounced);
  }
  XSync(session().display(), False);
  EXPECT_EQ(wmDesktop(w), 0u);
  EXPECT_FALSE(hasWmState(w, "_NET_WM_STATE_ABOVE"));
  EXPECT_FALSE(hasWmState(w, "_NET_WM_STATE_MAXIMIZED_VERT"));
}

TEST(LinuxWindowArrangement, AWindowThatIsGoneIsReportedGone) {
  LinuxDesktop desktop;
  Window gone = 0;
  {
    TestWindow window({.title = "closing"});
    gone = window.window();
    ASSERT_NE(gone, 0u);
  }
  ASSERT_TRUE(waitUntil([&] {
    auto clients = clientWindows();
    return std::find(clients.begin(), clients.end(), gone) == clients.end();
  }));
  std::vector<Arrangement> every(std::begin(arrangements), std::end(arrangements));
  every.push_back({"minimised", [](LinuxDesktop& d, Window w) { return d.minimise(w); }, ""});
  for (const auto& a : every) {
    SCOPED_TRACE(a.name);
    auto outcome = a.ask(desktop, gone);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().message(), "the window is gone");
  }
}

}  // namespace
}  // namespace vh::os
