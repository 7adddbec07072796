#pragma once
// Starting the few helper programs the shell services use (xdg-open, gsettings). The full
// process layer lives in processes.cpp; these need only a start and, for some, the exit code.

#include <string>
#include <vector>

#include "base/error.h"

namespace vh::os::freedesktop {

// Starts argv[0] (looked up along PATH) with the host's environment and standard streams on
// /dev/null, and returns once it runs; the child is reaped in the background.
Result<void> startDetached(const std::vector<std::string>& argv);

// Runs argv[0] to its end; the failure to start, or its exit status ("exit status 1").
Result<void> runToCompletion(const std::vector<std::string>& argv);

}  // namespace vh::os::freedesktop
