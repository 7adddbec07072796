#pragma once
// Fitting a window rule's rectangle onto its monitor. A rule written for a larger screen, or
// for a monitor that is not attached (its window then goes to the primary one), would leave
// part of the window off-screen: the window keeps its size where the monitor has room for it
// and is shrunk to the monitor where not, keeps its offset where it then fits and is pushed
// left or up just enough where not, and never starts left of or above the monitor's corner.
// A width or height of 0 or less is handed to the desktop as the rule gives it; along that
// axis only the corner is kept on the monitor. Sums are taken in 64 bits, so no offset or size
// of the 32-bit range overflows, and the result stays within 32-bit coordinates.

#include <cstdint>

namespace vh {

// A rectangle given by its top left corner and its size.
struct CornerAndSize {
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool operator==(const CornerAndSize&) const = default;
};

struct WindowFit {
  CornerAndSize outer;   // in screen coordinates
  bool changed = false;  // moved or shrunk to fit: the requested rectangle reached past
};

// `monitor` in screen coordinates; `requested` relative to the monitor's top left corner. A
// monitor without area (a width or height of 0 or less) says nothing about room: the rectangle
// is only moved to its corner.
WindowFit fitOntoMonitor(const CornerAndSize& monitor, const CornerAndSize& requested);

}  // namespace vh
