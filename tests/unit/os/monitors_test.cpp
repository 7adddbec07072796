/*
 * Checks that GetMonitors numbers a desktop's monitors from one, with the primary first and the
 * rest by left edge. It also checks that a failure to list them is passed on unchanged.
 */
#include <gtest/gtest.h>

#include "os/desktop.h"
#include "tests/fakes/fake_desktop.h"

namespace vh::os {
namespace {

using testing::FakeDesktop;

// Runs GetMonitors on a fake desktop holding the given monitors. On failure it records a failed
// expectation and returns an empty list, so the caller's comparison fails as well.
std::vector<Monitor> ordered(std::vector<RawMonitor> raw) {
  FakeDesktop desktop;
  desktop.setMonitors(std::move(raw));
  auto monitors = GetMonitors(desktop);
  EXPECT_TRUE(monitors);
  return monitors.value_or(std::vector<Monitor>{});
}

TEST(GetMonitors, PrimaryFirstThenByLeftEdgeNumberedFromOne) {
  // The primary becomes 1. Then the monitor at −1920 becomes 2 ahead of the one at 3440, which
  // becomes 3, whatever order the system listed them in.
  auto monitors = ordered(
      {{3440, 0, 1920, 1080, false}, {0, 0, 3440, 1440, true}, {-1920, 200, 1920, 1080, false}});
  EXPECT_EQ(monitors, (std::vector<Monitor>{{1, 0, 0, 3440, 1440, true},
                                            {2, -1920, 200, 1920, 1080, false},
                                            {3, 3440, 0, 1920, 1080, false}}));
}

TEST(GetMonitors, EqualLeftEdgesKeepTheSystemsOrder) {
  // Both non-primary monitors have left edge 1920, so the one listed first (y 1080) keeps second
  // place and index 2.
  auto monitors = ordered(
      {{0, 0, 1920, 1080, true}, {1920, 1080, 1920, 1080, false}, {1920, 0, 1920, 1080, false}});
  ASSERT_EQ(monitors.size(), 3u);
  EXPECT_EQ(monitors[1].Y, 1080);
  EXPECT_EQ(monitors[2].Y, 0);
  EXPECT_EQ(monitors[2].Index, 3);
}

TEST(GetMonitors, AFailureIsPassedOn) {
  FakeDesktop desktop;
  desktop.failMonitors("failed to enumerate monitors: boom");
  auto monitors = GetMonitors(desktop);
  ASSERT_FALSE(monitors);
  EXPECT_EQ(monitors.error().message(), "failed to enumerate monitors: boom");
}

}  // namespace
}  // namespace vh::os
