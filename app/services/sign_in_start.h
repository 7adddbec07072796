#pragma once
// Start at sign-in: the start-up task that brings the platform's sign-in start entry (the Run key
// on Windows, an XDG autostart file on Linux) in line with the setting. It runs at every start,
// so the entry always names the executable's current path, even after the program has moved.

#include "app/services/service_deps.h"
#include "os/processes.h"
#include "os/shell.h"

namespace vh {

// Writes the entry for the running executable when `autoStartApp` is on, removes it when off.
// Without a known executable path it does nothing.
void runAutoStartSync(os::Shell& shell, os::Processes& processes, bool autoStartApp,
                      const LogFunction& log);

}  // namespace vh
