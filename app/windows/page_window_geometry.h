#pragma once
// The page window's geometry in the units each side speaks. The stored geometry (and the
// framework's) holds the top-left corner in physical screen pixels and the size in
// device-independent pixels (96 per inch); Windows reports physical pixels, and Edge reads its
// --window-position and --window-size in device-independent pixels. A window's normal
// rectangle (GetWindowPlacement) is in workspace coordinates: relative to its monitor's work
// area, which a taskbar on the left or at the top moves away from the monitor's corner.
// Pure arithmetic, so every scale and monitor layout is tested without a display.

namespace vh::windows {

inline constexpr unsigned defaultDpi = 96;

struct WindowGeometry {
  int x = 0;  // physical screen pixels
  int y = 0;
  int width = 1600;  // device-independent pixels
  int height = 1000;
};

struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const ScreenRect&) const = default;
};

// A monitor as the system lists it, with its scale as dots per inch.
struct MonitorArea {
  ScreenRect monitor;
  ScreenRect work;
  unsigned dpi = defaultDpi;
};

// Edge's --window-position and --window-size for the geometry, on a monitor of this scale.
struct EdgePlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const EdgePlacement&) const = default;
};
EdgePlacement edgePlacement(const WindowGeometry& geometry, unsigned dpi);

// Physical pixels to device-independent ones at the scale, and back; rounded to the nearest.
int toDeviceIndependent(int physical, unsigned dpi);
int toPhysical(int deviceIndependent, unsigned dpi);

// The geometry to keep for a window whose outer rectangle (physical, screen) is this.
WindowGeometry geometryOf(const ScreenRect& outer, unsigned dpi);

// A normal rectangle in workspace coordinates, in screen coordinates.
ScreenRect screenFromWorkspace(const ScreenRect& normal, const MonitorArea& area);

// A window of this device-independent size, centred on the monitor's work area.
WindowGeometry centredOn(const MonitorArea& area, int width, int height);

}  // namespace vh::windows
