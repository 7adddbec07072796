/*
 * Table-driven test for fitOntoMonitor. The function takes a monitor rectangle and a requested
 * rectangle given as corner and size, with the corner offset from the monitor's corner. It returns
 * the outer rectangle kept on that monitor and whether fitting changed anything beyond moving the
 * request onto the monitor. The cases cover sizes too large for the monitor, corners past its
 * edges, monitors away from the origin, sizes of zero or less, and int extremes where corner plus
 * size would overflow 32 bits.
 */
#include "engine/window_fit.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace vh {

// Lets gtest print rectangles in failure messages as "x,y wxh"; it sits in namespace vh beside
// CornerAndSize so gtest can find it.
void PrintTo(const CornerAndSize& r, std::ostream* out) {
  *out << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

namespace {

TEST(WindowFitTest, ARectangleReachingPastItsMonitorIsShrunkAndMovedOntoIt) {
  struct Case {
    const char* name;
    CornerAndSize monitor, requested, expected;
    bool changed;
  };
  const CornerAndSize laptop{0, 0, 1366, 768};
  // On this monitor a request at 100,100 lands at 2020,100 (1920+100) and still counts as
  // unchanged. Pushing back works like this: 1920+2000 gives a right edge of 5120, past 4480, so x
  // becomes 4480-1200 = 3280; 1000+500 is past 1440, so y becomes 940.
  const CornerAndSize rightOfLaptop{1920, 0, 2560, 1440};
  // On the laptop, 1000+800 = 1800 is past 1366, so x becomes 1366-800 = 566; 500+600 is past 768,
  // so y becomes 168. A size of zero or less only pulls the corner onto the last pixel, 1365,767.
  const std::vector<Case> cases = {
      {"fits: unchanged", laptop, {100, 50, 800, 600}, {100, 50, 800, 600}, false},
      {"fills the monitor exactly", laptop, {0, 0, 1366, 768}, {0, 0, 1366, 768}, false},
      {"too wide: the monitor's width from its left edge",
       laptop,
       {100, 50, 2000, 600},
       {0, 50, 1366, 600},
       true},
      {"too tall: the monitor's height from its top edge",
       laptop,
       {100, 50, 800, 1000},
       {100, 0, 800, 768},
       true},
      {"offset past the right and bottom edges: pushed back just enough",
       laptop,
       {1000, 500, 800, 600},
       {566, 168, 800, 600},
       true},
      {"a rule for a larger screen", laptop, {2000, 100, 2560, 1440}, {0, 0, 1366, 768}, true},
      {"negative offsets start at the monitor's corner",
       laptop,
       {-50, -20, 800, 600},
       {0, 0, 800, 600},
       true},
      {"monitor not at the origin: fits",
       rightOfLaptop,
       {100, 100, 1200, 500},
       {2020, 100, 1200, 500},
       false},
      {"monitor not at the origin: pushed back within it",
       rightOfLaptop,
       {2000, 1000, 1200, 500},
       {3280, 940, 1200, 500},
       true},
      {"monitor left of the origin: shrunk within it",
       {-1280, 0, 1280, 1024},
       {100, 50, 1400, 600},
       {-1280, 50, 1280, 600},
       true},
      {"a size of 0 or less is left alone, its corner kept on the monitor",
       laptop,
       {2000, 900, 0, -5},
       {1365, 767, 0, -5},
       true},
      {"a size of 0 with its corner on the monitor is unchanged",
       laptop,
       {100, 100, 0, 0},
       {100, 100, 0, 0},
       false},
      {"largest offsets and sizes",
       rightOfLaptop,
       {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
       {1920, 0, 2560, 1440},
       true},
      {"smallest offsets", rightOfLaptop, {INT_MIN, INT_MIN, 800, 600}, {1920, 0, 800, 600}, true},
      {"largest offset with the smallest size",
       rightOfLaptop,
       {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
       {4479, 1439, INT_MIN, INT_MIN},
       true},
      {"a monitor past the 32-bit coordinates is cut where they end",
       {INT_MAX - 50, 0, 100, 100},
       {100, 0, 960, 60},
       {INT_MAX - 50, 0, 51, 60},
       true},
      {"a monitor at the lowest coordinates",
       {INT_MIN, INT_MIN, 100, 100},
       {-10, -10, 50, 50},
       {INT_MIN, INT_MIN, 50, 50},
       true},
      {"a monitor without area: only moved to its corner",
       {100, 0, 0, 0},
       {200, 50, 800, 600},
       {300, 50, 800, 600},
       false},
      {"a monitor without area: the corner stays within 32-bit coordinates",
       {100, 0, 0, 0},
       {INT_MAX, 0, 800, 600},
       {INT_MAX, 0, 800, 600},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both the rectangle and the changed flag must match each case.
    WindowFit fit = fitOntoMonitor(c.monitor, c.requested);
    EXPECT_EQ(fit.outer, c.expected);
    EXPECT_EQ(fit.changed, c.changed);
  }
}

}  // namespace
}  // namespace vh
