/*
 * Checks edgeAt, which maps a point in a 1000×700 window to the resize edge or corner under it
 * using the header's edgeBand and cornerReach, and edgeCursorName, which gives the cursor name for
 * an edge.
 */
#include "app/gtk/window_edges.h"

#include <gtest/gtest.h>

namespace vh::gtk {
namespace {

// A point is on a side when it lies within edgeBand pixels of it. On the left, x = edgeBand - 1 is
// West and x = edgeBand is inside. On the right, x from width - edgeBand to width - 1 is East.
TEST(WindowEdgesTest, EachEdgeAndCornerOfTheBandResizesAndTheInsideDoesNot) {
  constexpr int width = 1000, height = 700;
  struct Case {
    int x, y;
    std::optional<WindowEdge> edge;
  } cases[] = {
      {500, 350, std::nullopt},
      {edgeBand, 350, std::nullopt},  // just inside the band
      {0, 350, WindowEdge::West},
      {edgeBand - 1, 350, WindowEdge::West},
      {width - 1, 350, WindowEdge::East},
      {width - edgeBand, 350, WindowEdge::East},
      {500, 0, WindowEdge::North},
      {500, height - 1, WindowEdge::South},
      {0, 0, WindowEdge::NorthWest},
      {width - 1, 0, WindowEdge::NorthEast},
      {0, height - 1, WindowEdge::SouthWest},
      {width - 1, height - 1, WindowEdge::SouthEast},
      // A corner reaches along both of its edges.
      {cornerReach - 1, 0, WindowEdge::NorthWest},
      {cornerReach, 0, WindowEdge::North},
      {0, cornerReach - 1, WindowEdge::NorthWest},
      {width - 1, height - cornerReach, WindowEdge::SouthEast},
      {width - 1, height - cornerReach - 1, WindowEdge::East},
      // Outside the window (a grab that left it) is no edge.
      {-1, 350, std::nullopt},
      {500, height, std::nullopt},
  };
  // The streamed point identifies the failing case.
  for (const auto& c : cases)
    EXPECT_EQ(edgeAt(c.x, c.y, width, height), c.edge) << c.x << "," << c.y;
}

// The names follow the standard resize cursor names: direction letters followed by "-resize".
TEST(WindowEdgesTest, TheCursorShowsTheDirection) {
  EXPECT_STREQ(edgeCursorName(WindowEdge::NorthWest), "nw-resize");
  EXPECT_STREQ(edgeCursorName(WindowEdge::South), "s-resize");
  EXPECT_STREQ(edgeCursorName(WindowEdge::East), "e-resize");
}

}  // namespace
}  // namespace vh::gtk
