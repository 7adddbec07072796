#pragma once
// What the console says at start in a GNOME session whose Shell runs without the program's
// extension: X11 places what it can, and the exact steps that have every window placed.

#include <string>

#include "os/linux/kwin/kwin_bus.h"

namespace vh::os::gnome {

// Whether GNOME Shell runs on the session bus at `busAddress` without the extension's name.
bool shellRunsWithoutExtension(const std::string& busAddress);

// The start line for the X11 desktop in such a session; `display` is DISPLAY, empty when unset.
std::string missingExtensionNotice(const std::string& display);

}  // namespace vh::os::gnome
