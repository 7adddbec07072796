#pragma once
// The executable file of a running process, from /proc.

#include <string>

#include "base/error.h"
#include "os/types.h"

namespace vh::os {

Result<std::string> processExecutablePath(ProcessId pid);

}  // namespace vh::os
