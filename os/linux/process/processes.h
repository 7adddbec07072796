#pragma once
// Processes on Linux: posix_spawn with a PATH lookup, pidfds where the kernel has them, a
// reaper for ended children, and /proc for ending programs by name.

#include <memory>
#include <string>
#include <vector>

#include "os/processes.h"

namespace vh::os {

class LinuxProcesses final : public Processes {
 public:
  Result<std::unique_ptr<ProcessHandle>> start(const StartOptions& options) override;
  Result<std::unique_ptr<ProcessHandle>> open(ProcessId pid) override;
  void endByImageName(const std::string& imageName, bool force) override;
  std::vector<std::string> environment() override;
  std::string ownExecutablePath() override;
  Result<std::string> lookPath(const std::string& program) override;
};

// The program as posix_spawn should see it: a name with a separator as written (made absolute
// against the current folder, so a working directory of its own cannot change which file
// runs); a bare name looked up along `searchPath` like a shell does.
Result<std::string> lookPathIn(const std::string& program, const std::string& searchPath);

// The file name a /proc entry's process runs: the executable's file name, or its command name
// when the executable link cannot be read (another user's process, a kernel thread).
std::string processImageName(int pid);

}  // namespace vh::os
