#pragma once
// A running process's arguments and current folder, as /proc tells them; every Linux desktop
// answers Desktop::processLaunch with it. /proc shows another user's process only to root, so
// a layout capture reads the user's own programs.

#include <string_view>
#include <vector>

#include "os/desktop.h"

namespace vh::os {

Result<ProcessLaunch> readProcessLaunch(ProcessId pid);

// The arguments after the program in the text of /proc/PID/cmdline: NUL-terminated entries, the
// first of them the program as it was started (the last terminator may be missing). A program
// that rewrote its command line into one entry with blanks (some daemons do) has none.
std::vector<std::string> argumentsOfCommandLine(std::string_view cmdline);

}  // namespace vh::os
