#include "os/linux/procfs/process_launch.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>

#include "base/files.h"

namespace vh::os {
namespace {

// The kernel passes at most a few megabytes of arguments to a program.
constexpr uint64_t commandLineLimit = 8u * 1024 * 1024;

Result<std::string> currentFolder(ProcessId pid) {
  std::string link = "/proc/" + std::to_string(pid) + "/cwd";
  char target[PATH_MAX];
  ssize_t n = readlink(link.c_str(), target, sizeof target);
  if (n < 0) return std::unexpected(systemError(errno));
  return std::string(target, static_cast<size_t>(n));
}

}  // namespace

std::vector<std::string> argumentsOfCommandLine(std::string_view cmdline) {
  if (cmdline.ends_with('\0')) cmdline.remove_suffix(1);
  std::vector<std::string> entries;
  size_t begin = 0;
  while (begin <= cmdline.size() && !cmdline.empty()) {
    size_t end = cmdline.find('\0', begin);
    if (end == std::string_view::npos) end = cmdline.size();
    entries.emplace_back(cmdline.substr(begin, end - begin));
    begin = end + 1;
  }
  if (!entries.empty()) entries.erase(entries.begin());
  return entries;
}

Result<ProcessLaunch> readProcessLaunch(ProcessId pid) {
  if (pid == 0) return std::unexpected(systemError(ESRCH));
  auto cmdline = readFileUpTo("/proc/" + std::to_string(pid) + "/cmdline", commandLineLimit);
  if (!cmdline) return std::unexpected(cmdline.error());
  // An ended process or a kernel thread has an empty command line: nothing to start again.
  if (cmdline->empty()) return fail("the process has no command line");
  ProcessLaunch launch{argumentsOfCommandLine(*cmdline), {}};
  // Another user's process shows its arguments but not its folder: the folder stays unknown.
  if (auto folder = currentFolder(pid)) launch.workingDirectory = std::move(*folder);
  return launch;
}

}  // namespace vh::os
