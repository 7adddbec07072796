#include "os/linux/procfs/process_launch.h"

#include <cerrno>

#include "base/files.h"
#include "os/linux/procfs/executable_path.h"

namespace vh::os {
namespace {

// The kernel passes at most a few megabytes of arguments to a program.
constexpr uint64_t commandLineLimit = 8u * 1024 * 1024;

}  // namespace

std::vector<std::string> argumentsOfCommandLine(std::string_view cmdline) {
  if (cmdline.ends_with('\0')) cmdline.remove_suffix(1);
  std::vector<std::string> arguments;
  // Each terminator but the last starts an argument; the first entry is the program.
  for (size_t end = cmdline.find('\0'); end != std::string_view::npos;) {
    size_t begin = end + 1;
    end = cmdline.find('\0', begin);
    arguments.emplace_back(
        cmdline.substr(begin, end == std::string_view::npos ? end : end - begin));
  }
  return arguments;
}

Result<ProcessLaunch> readProcessLaunch(ProcessId pid) {
  if (pid == 0) return std::unexpected(systemError(ESRCH));
  auto cmdline = readFileUpTo("/proc/" + std::to_string(pid) + "/cmdline", commandLineLimit);
  if (!cmdline) return std::unexpected(cmdline.error());
  // An ended process or a kernel thread has an empty command line: nothing to start again.
  if (cmdline->empty()) return fail("the process has no command line");
  ProcessLaunch launch{argumentsOfCommandLine(*cmdline), {}};
  // Another user's process shows its arguments but not its folder: the folder stays unknown.
  if (auto folder = processLinkTarget(pid, "cwd")) launch.workingDirectory = std::move(*folder);
  return launch;
}

}  // namespace vh::os
