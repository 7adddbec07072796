#pragma once
// Which edge or corner of a frameless window a pointer position grabs for resizing. Free of any
// window framework; the order of the edges is GDK's (GdkWindowEdge).

#include <optional>

namespace vh::gtk {

enum class WindowEdge { NorthWest, North, NorthEast, West, East, SouthWest, South, SouthEast };

// The band along each edge that resizes, and how far a corner reaches along its two edges (a
// corner is easier to grab than the thin band).
inline constexpr int edgeBand = 6;
inline constexpr int cornerReach = 16;

// The edge at (x, y) inside a window of the given size, or nothing in the inner area.
std::optional<WindowEdge> edgeAt(int x, int y, int width, int height);

// The cursor name (CSS and freedesktop names) that shows resizing from the edge.
const char* edgeCursorName(WindowEdge edge);

}  // namespace vh::gtk
