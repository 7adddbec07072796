#pragma once
// The executable file of a running process, as /proc tells it; every Linux desktop answers
// Desktop::executablePath with it.

#include <string>

#include "base/error.h"
#include "os/types.h"

namespace vh::os {

Result<std::string> processExecutablePath(ProcessId pid);

}  // namespace vh::os
