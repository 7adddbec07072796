#pragma once
// The names a process answers to when a workspace ends programs by name.

#include <string>
#include <string_view>
#include <vector>

namespace vh::os {

// What the user may call a process: its own name (`comm`, which for a script started through
// its #! line is the script's name), its executable's file name, the file name its command
// line starts with (Wine shows a Windows program's own path there), and, when the executable
// is an interpreter (sh, bash, python3, perl, node ...), the script named in its command line.
std::vector<std::string> processNames(std::string_view comm, std::string_view executablePath,
                                      const std::vector<std::string>& commandLine);

// Whether one of `names` is `wanted`, ignoring letter case and a trailing ".exe" on either
// side, so one workspace file serves Windows and Linux.
bool processNameMatches(std::string_view wanted, const std::vector<std::string>& names);

// The names of a running process, read from /proc; empty when it cannot be read.
std::vector<std::string> runningProcessNames(int pid);

}  // namespace vh::os
