/*
 * Maps a pointer position inside a window to the edge or corner it grabs for resizing, and an edge
 * to the cursor name shown over it.
 */
#include "app/gtk/window_edges.h"

namespace vh::gtk {

std::optional<WindowEdge> edgeAt(int x, int y, int width, int height) {
  // A window with zero or negative width or height has no position inside it, so every point gives
  // nothing.
  if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  bool left = x < edgeBand, right = x >= width - edgeBand;
  bool top = y < edgeBand, bottom = y >= height - edgeBand;
  // Example: in an 800x600 window, (400, 300) lies in no band and gives nothing.
  if (!left && !right && !top && !bottom) return std::nullopt;
  // Within a corner's reach along an edge, the corner wins.
  bool nearLeft = x < cornerReach, nearRight = x >= width - cornerReach;
  bool nearTop = y < cornerReach, nearBottom = y >= height - cornerReach;
  // Example: (3, 12) in 800x600 is on the left band with y below cornerReach, so it is NorthWest
  // rather than West.
  if ((top && nearLeft) || (left && nearTop)) return WindowEdge::NorthWest;
  if ((top && nearRight) || (right && nearTop)) return WindowEdge::NorthEast;
  if ((bottom && nearLeft) || (left && nearBottom)) return WindowEdge::SouthWest;
  if ((bottom && nearRight) || (right && nearBottom)) return WindowEdge::SouthEast;
  if (top) return WindowEdge::North;
  if (bottom) return WindowEdge::South;
  // Only the left or right band can hold here; when a window narrower than two bands puts a point
  // in both, West wins.
  return left ? WindowEdge::West : WindowEdge::East;
}

const char* edgeCursorName(WindowEdge edge) {
  switch (edge) {
    case WindowEdge::NorthWest:
      return "nw-resize";
    case WindowEdge::North:
      return "n-resize";
    case WindowEdge::NorthEast:
      return "ne-resize";
    case WindowEdge::West:
      return "w-resize";
    case WindowEdge::East:
      return "e-resize";
    case WindowEdge::SouthWest:
      return "sw-resize";
    case WindowEdge::South:
      return "s-resize";
    case WindowEdge::SouthEast:
      return "se-resize";
  }
  // Reached only for a value outside the eight enumerators.
  return "default";
}

}  // namespace vh::gtk
