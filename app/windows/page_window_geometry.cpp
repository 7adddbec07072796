/*
 * Converts the page window's geometry between physical and device-independent pixels, and from
 * workspace to screen coordinates; every scale change goes through one rounding helper.
 */
#include "app/windows/page_window_geometry.h"

#include <cmath>

namespace vh::windows {
namespace {

int scaled(int value, unsigned to, unsigned from) {
  // A zero scale leaves the value unscaled instead of dividing by it.
  if (from == 0) return value;
  // Computed in double, then rounded half away from zero: 101 physical at 144 dpi gives 101*96/144
  // = 67.33, so 67.
  return static_cast<int>(std::lround(static_cast<double>(value) * to / from));
}

}  // namespace

int toDeviceIndependent(int physical, unsigned dpi) {
  return scaled(physical, defaultDpi, dpi);
}

int toPhysical(int deviceIndependent, unsigned dpi) {
  return scaled(deviceIndependent, dpi, defaultDpi);
}

EdgePlacement edgePlacement(const WindowGeometry& geometry, unsigned dpi) {
  // Edge maps its position through the monitor's scale: the corner keeps its place on screen.
  return {.x = toDeviceIndependent(geometry.x, dpi),
          .y = toDeviceIndependent(geometry.y, dpi),
          .width = geometry.width,
          .height = geometry.height};
}

WindowGeometry geometryOf(const ScreenRect& outer, unsigned dpi) {
  return {.x = outer.left,
          .y = outer.top,
          .width = toDeviceIndependent(outer.right - outer.left, dpi),
          .height = toDeviceIndependent(outer.bottom - outer.top, dpi)};
}

ScreenRect screenFromWorkspace(const ScreenRect& normal, const MonitorArea& area) {
  // A taskbar 48 pixels wide on the left gives dx = 48, moving a normal left of 10 to 58.
  int dx = area.work.left - area.monitor.left;
  int dy = area.work.top - area.monitor.top;
  return {normal.left + dx, normal.top + dy, normal.right + dx, normal.bottom + dy};
}

WindowGeometry centredOn(const MonitorArea& area, int width, int height) {
  int physicalWidth = toPhysical(width, area.dpi);
  int physicalHeight = toPhysical(height, area.dpi);
  // A window larger than the work area gets a negative offset: width 1600 at 144 dpi is 2400
  // physical, so on a work area from 0 to 1920 x = -240.
  return {.x = area.work.left + ((area.work.right - area.work.left) - physicalWidth) / 2,
          .y = area.work.top + ((area.work.bottom - area.work.top) - physicalHeight) / 2,
          .width = width,
          .height = height};
}

}  // namespace vh::windows
