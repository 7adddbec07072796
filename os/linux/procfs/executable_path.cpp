/*
 * Reads a process's symbolic links under /proc, and the executable path is simply its "exe" link.
 */
#include "os/linux/procfs/executable_path.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>

namespace vh::os {

Result<std::string> processExecutablePath(ProcessId pid) {
  return processLinkTarget(pid, "exe");
}

Result<std::string> processLinkTarget(ProcessId pid, std::string_view name) {
  // Id 0 has no /proc entry, so it is reported as no such process without touching the file
  // system.
  if (pid == 0) return std::unexpected(systemError(ESRCH));
  std::string link = "/proc/" + std::to_string(pid) + "/" + std::string(name);
  char target[PATH_MAX];
  ssize_t n = readlink(link.c_str(), target, sizeof target);
  if (n < 0) return std::unexpected(systemError(errno));
  return std::string(target, static_cast<size_t>(n));
}

}  // namespace vh::os
