#pragma once
// Command lines run by background steps and teardown rules: recognising Docker Compose, the
// folder a compose command must run in, and running a command to its end with its error text.

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "os/processes.h"

namespace vh {

// True for "docker-compose[.exe]", and for "docker[.exe]" whose first argument is "compose"
// (letter case ignored).
bool isDockerComposeCommand(std::string_view executable, const std::vector<std::string>& arguments);

// The folder of the compose file named by the first "-f" or "--file" that has an argument after
// it (made absolute against the current folder), or empty text.
std::string extractComposeDir(const std::vector<std::string>& arguments);

// The compose file's folder when the command is a compose command naming one, else empty.
std::string composeWorkingDirectory(std::string_view executable,
                                    const std::vector<std::string>& arguments);

// Runs the command to its end with its error stream captured. A start failure or a non-zero
// end gives "<context>: <failure> (stderr: <captured text>)", the failure kept as the cause.
Result<void> runCapturingErrors(os::Processes& processes, os::StartOptions options,
                                std::string_view context);

}  // namespace vh
