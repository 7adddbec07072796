#pragma once
// A child process of a test: started with posix_spawnp, ended (SIGTERM, then SIGKILL) and reaped
// when the object goes away, so no test leaves programs running on its display.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace vh::x11test {

class ChildProcess {
 public:
  ChildProcess() = default;
  // Starts `argv[0]` (looked up along PATH) with the process's environment. Throws
  // std::runtime_error when it cannot be started.
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;

  pid_t pid() const { return pid_; }
  bool running();
  // Sends SIGTERM, waits up to `grace`, then SIGKILL; always reaps.
  void stop(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

 private:
  pid_t pid_ = 0;
};

struct CommandResult {
  int exitCode = -1;
  std::string output;
};

// Runs a command to its end and captures its standard output (standard error passes through).
CommandResult runCommand(const std::vector<std::string>& argv);

}  // namespace vh::x11test
