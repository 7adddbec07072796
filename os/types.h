#pragma once
// Plain records shared by the platform layer and the code above it.

#include <cstdint>
#include <string>
#include <vector>

namespace vh::os {

// A top-level window as its desktop names it, opaque to everything above the desktop: an X11
// window, a Win32 window handle, or a compositor's window id. 0 means none.
using WindowHandle = std::uint64_t;
// A process id as the system gives it; 0 means none.
using ProcessId = std::uint32_t;

// A rectangle by its edges in screen coordinates.
struct Rect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const Rect&) const = default;

  // The rectangle with this top left corner and size. The far edges wrap around in 32 bits, so
  // width() and height() give back exactly the size asked for, whatever the corner.
  static Rect atCorner(int32_t x, int32_t y, int32_t width, int32_t height) {
    return {x, y, wrappingSum(x, width), wrappingSum(y, height)};
  }
  int32_t width() const { return wrappingSum(Right, -static_cast<int64_t>(Left)); }
  int32_t height() const { return wrappingSum(Bottom, -static_cast<int64_t>(Top)); }

 private:
  static int32_t wrappingSum(int64_t a, int64_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a + b));
  }
};

// One attached monitor as the system reports it, before ordering and numbering.
struct RawMonitor {
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  bool IsPrimary = false;
  bool operator==(const RawMonitor&) const = default;
};

// One monitor in the program's numbering: the primary is 1, the others follow by ascending
// left edge. JSON keys: "index", "x", "y", "width", "height", "is_primary".
struct Monitor {
  int64_t Index = 0;
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  bool IsPrimary = false;
  bool operator==(const Monitor&) const = default;
};

// How a captured window stood.
enum class CapturedState { normal, minimised, maximised };

// One program of a layout capture: its window with coordinates relative to its monitor, and the
// command it was started with. JSON keys: "title", "executable", "monitor", "x", "y", "width",
// "height", "arguments", "working_directory", "state", "virtual_desktop", "all_desktops",
// "always_on_top" (the names a workspace's step and window rules use).
struct CapturedWindow {
  std::string Title;
  std::string Executable;
  int64_t Monitor = 1;
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  std::vector<std::string> Arguments = {};
  // Empty when unreadable.
  std::string WorkingDirectory = {};
  CapturedState State = CapturedState::normal;
  // Counted from 1; 0 when unknown or on every desktop.
  int64_t VirtualDesktop = 0;
  bool AllDesktops = false;
  bool AlwaysOnTop = false;
  bool operator==(const CapturedWindow&) const = default;
};

}  // namespace vh::os
