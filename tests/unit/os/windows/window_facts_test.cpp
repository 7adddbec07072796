#include "os/windows/window_facts.h"

#include <gtest/gtest.h>

#include <limits>

namespace vh::os::win {
namespace {

TEST(WindowFacts, APlacementWidensTheRectangleByTheInvisibleBorders) {
  const Rect rule{0, 0, 960, 1080};
  struct Case {
    const char* what;
    Rect windowRect, visibleFrame, expected;
  } cases[] = {
      // Windows 10 and 11 at 100 %: 7 px left, right and bottom, none on top.
      {"100 %", {93, 50, 507, 457}, {100, 50, 500, 450}, {-7, 0, 967, 1087}},
      // At 150 % the borders grow, unevenly as DWM rounds them.
      {"150 %", {89, 49, 511, 461}, {100, 50, 500, 450}, {-11, -1, 971, 1091}},
      // Wine, or a window without borders: the rectangles agree.
      {"no border", {100, 50, 500, 450}, {100, 50, 500, 450}, rule},
      // A frame reaching past the window rectangle is an answer for another state: no border.
      {"frame beyond", {100, 50, 500, 450}, {90, 40, 510, 460}, rule},
  };
  for (const auto& c : cases)
    EXPECT_EQ(windowRectForFrame(rule, c.windowRect, c.visibleFrame), c.expected) << c.what;
}

TEST(WindowFacts, BordersAtTheEdgesOfTheCoordinatesWrapLikeTheRulesOwnEdges) {
  constexpr int32_t low = std::numeric_limits<int32_t>::min();
  constexpr int32_t high = std::numeric_limits<int32_t>::max();
  Rect placed = windowRectForFrame({low, 0, high, 100}, {0, 0, 20, 20}, {7, 0, 13, 13});
  EXPECT_EQ(placed.Left, high - 6);
  EXPECT_EQ(placed.Right, low + 6);
}

TEST(WindowFacts, CloakedWindowsAreHiddenOrOnAnotherDesktop) {
  struct Case {
    bool visible;
    uint32_t cloaked;
    bool iconic;
    WindowState expected;
  } cases[] = {
      {true, 0, false, WindowState::shown},
      {true, 0, true, WindowState::minimised},
      {false, 0, false, WindowState::hiddenBySystem},
      // A window on another virtual desktop: the shell cloaks it, a placement may still move it.
      {true, cloakedByShell, false, WindowState::onOtherDesktop},
      {true, cloakedByShell, true, WindowState::onOtherDesktop},
      // A suspended store-app frame: its program cloaks it.
      {true, cloakedByApp, false, WindowState::hiddenBySystem},
      {true, cloakedByApp | cloakedByShell, false, WindowState::hiddenBySystem},
  };
  for (const auto& c : cases)
    EXPECT_EQ(windowStateFrom(c.visible, c.cloaked, c.iconic), c.expected)
        << c.visible << " " << c.cloaked << " " << c.iconic;
}

}  // namespace
}  // namespace vh::os::win
