#pragma once
// Running a one-line command in a hidden Windows PowerShell.

#include <string>
#include <string_view>

#include "base/error.h"
#include "os/processes.h"

namespace vh::os::win {

// A PowerShell single-quoted literal: every character PowerShell takes for a single quote (the
// ASCII one and the typographic ones) is doubled, so no text can end the literal early.
std::string powerShellLiteral(std::string_view text);

// Starts "powershell -NoProfile -NonInteractive -Command <command>" with its window hidden and
// waits for it: the start failure, or "exit status N" when it did not end with 0.
Result<void> runPowerShell(Processes& processes, std::string command);

}  // namespace vh::os::win
