#pragma once
// The executable file of a running process, and the other links /proc keeps for it; every Linux
// desktop answers Desktop::executablePath with it.

#include <string>
#include <string_view>

#include "base/error.h"
#include "os/types.h"

namespace vh::os {

Result<std::string> processExecutablePath(ProcessId pid);
// The target of one of the process's links in /proc ("exe", "cwd").
Result<std::string> processLinkTarget(ProcessId pid, std::string_view name);

}  // namespace vh::os
