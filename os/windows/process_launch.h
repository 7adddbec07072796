#pragma once
// A running process's arguments and current folder, read from its process environment block:
// NtQueryInformationProcess finds the block, ReadProcessMemory copies its parameters (the
// command line and the current folder as the process keeps them). Opening a process for
// reading needs the rights its user has over it, so only the user's own processes (or every
// process, for an elevated program) are readable.

#include "os/desktop.h"

namespace vh::os::win {

Result<ProcessLaunch> readProcessLaunch(ProcessId pid);

}  // namespace vh::os::win
