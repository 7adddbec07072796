#pragma once
// Plain records shared by the platform layer and the code above it.

#include <cstdint>
#include <string>

namespace vh::os {

// A top-level window: an HWND on Windows, an X11 window id on Linux. 0 means none.
using WindowHandle = std::uint64_t;
// A process id as the system gives it; 0 means none.
using ProcessId = std::uint32_t;

struct Rect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const Rect&) const = default;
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

// One window of a layout capture, with coordinates relative to its monitor. JSON keys:
// "title", "executable", "monitor", "x", "y", "width", "height".
struct CapturedWindow {
  std::string Title;
  std::string Executable;
  int64_t Monitor = 1;
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const CapturedWindow&) const = default;
};

}  // namespace vh::os
