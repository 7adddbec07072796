/*
 * Runs at start-up to write or remove the sign-in start entry for the running executable, as
 * autoStartApp says; a failure is logged as an error, and success only when enabled.
 */
#include "app/services/sign_in_start.h"

#include <fmt/format.h>

namespace vh {

void runAutoStartSync(os::Shell& shell, os::Processes& processes, bool autoStartApp,
                      const LogFunction& log) {
  std::string executable = processes.ownExecutablePath();
  if (executable.empty()) return;
  if (auto synced = shell.SetAutoStart(autoStartApp, executable); !synced) {
    if (log)
      log(fmt::format("[ERROR] Failed to sync auto-start registry on startup: {}", synced.error()));
    return;
  }
  if (autoStartApp && log) log("[SYSTEM] Auto-start Vornhall is enabled and verified in registry.");
}

}  // namespace vh
