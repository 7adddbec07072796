#pragma once
// A GNOME session whose Shell runs without the program's extension: the console's line at start
// (X11 places what it can, and the exact steps that have every window placed), and the step that
// enables the extension, done for the user when the Settings pane asks.

#include <string>

#include "os/linux/kwin/kwin_bus.h"

namespace vh::os::gnome {

// Whether GNOME Shell runs on the session bus at `busAddress` without the extension's name.
bool shellRunsWithoutExtension(const std::string& busAddress);

// The start line for the X11 desktop in such a session; `display` is DISPLAY, empty when unset.
std::string missingExtensionNotice(const std::string& display);

// Asks GNOME Shell on the session bus at `busAddress` to enable the extension, through the
// Shell's own EnableExtension, which also keeps it enabled for later sessions. The Shell's
// refusal (no such extension, or none it may enable) or its error comes back as the error.
Result<void> enableExtension(const std::string& busAddress);

}  // namespace vh::os::gnome
