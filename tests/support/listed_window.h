#pragma once
// One window as a real desktop lists it, for the tests of the X11 and Win32 desktops.

#include <optional>
#include <vector>

#include "os/desktop.h"

namespace vh::testing {

// The window as `listing` has it; nothing when it is not listed.
inline std::optional<os::ListedWindow> listedWindow(
    os::Desktop& desktop, os::WindowHandle window,
    os::WindowListing listing = os::WindowListing::complete) {
  for (auto& w : desktop.listWindows(listing).value_or(std::vector<os::ListedWindow>{}))
    if (w.handle == window) return w;
  return std::nullopt;
}

}  // namespace vh::testing
