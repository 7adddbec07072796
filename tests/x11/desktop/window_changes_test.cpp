// The desktop's notices that end a wait for a window: a window that appears, a new title, a move.

#include <gtest/gtest.h>

#include "os/linux/x11/desktop.h"
#include "tests/x11/support/x_session.h"

namespace vh::os {
namespace {

using namespace std::chrono_literals;
using namespace x11test;

// The count once the desktop has been still for a moment.
uint64_t settled(LinuxDesktop& desktop, Clock& clock) {
  uint64_t since = desktop.windowChanges();
  while (desktop.waitForWindowChange(clock, since, 300ms)) since = desktop.windowChanges();
  return since;
}

TEST(LinuxWindowChanges, ANewWindowATitleAndAMoveEachEndAWaitAndAStillDesktopDoesNot) {
  LinuxDesktop desktop;
  SystemClock clock;
  uint64_t since = settled(desktop, clock);
  EXPECT_FALSE(desktop.waitForWindowChange(clock, since, 300ms));

  TestWindow w({.title = "first title"});
  ASSERT_NE(w.window(), 0u);
  EXPECT_TRUE(desktop.waitForWindowChange(clock, since, 10s));

  const std::string id = std::to_string(w.window());
  const std::vector<std::vector<std::string>> changes = {
      {"set_window", "--name", "second title", id},
      {"windowmove", id, "700", "500"},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.front());
    since = settled(desktop, clock);
    xdotool(change);
    EXPECT_TRUE(desktop.waitForWindowChange(clock, since, 10s));
  }
}

}  // namespace
}  // namespace vh::os
