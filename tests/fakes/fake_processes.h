#pragma once
// A process table: scripted outcomes per program, a record of every start, image-name kill
// and termination.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "os/processes.h"

namespace vh::testing {

struct ProgramScript {
  // Start failure text, such as "exec: \"x\": executable file not found in $PATH".
  std::optional<std::string> startError;
  int exitCode = 0;
  std::string errorText;
};

// A program that runs and ends with the exit code, writing the text to its error stream.
inline ProgramScript exitsWith(int code, std::string errorText = "") {
  ProgramScript script;
  script.exitCode = code;
  script.errorText = std::move(errorText);
  return script;
}

// A program whose start fails with the message.
inline ProgramScript failsToStart(std::string message) {
  ProgramScript script;
  script.startError = std::move(message);
  return script;
}

struct KillRequest {
  std::string imageName;
  bool force;
};

class FakeProcesses final : public os::Processes {
 public:
  void script(const std::string& program, ProgramScript outcome);
  void setEnvironment(std::vector<std::string> environment);
  // The program is not found along the path (every other program is).
  void removeFromPath(const std::string& program);

  std::vector<os::StartOptions> starts() const;
  std::vector<KillRequest> kills() const;
  std::vector<os::ProcessId> terminations() const;
  // The processes still running, ascending.
  std::vector<os::ProcessId> runningIds() const;
  // Marks a started process as ended (its terminate then fails).
  void end(os::ProcessId pid);
  // Registers a running process that was not started through this table (for open()).
  void addRunning(os::ProcessId pid);

  Result<std::unique_ptr<os::ProcessHandle>> start(const os::StartOptions& options) override;
  Result<std::unique_ptr<os::ProcessHandle>> open(os::ProcessId pid) override;
  void endByImageName(const std::string& imageName, bool force) override;
  std::vector<std::string> environment() override;
  Result<std::string> lookPath(const std::string& program) override;
  std::string ownExecutablePath() override { return "/opt/vornhall/vornhall"; }
  // Groups that record how often they were ended; each holds the given number of processes.
  std::shared_ptr<os::ProcessGroup> newGroup() override;
  void giveGroups(size_t processes);
  // How often each group made so far was ended, in the order they were made.
  std::vector<int> groupEnds() const;

 private:
  friend class FakeProcessHandle;
  Result<void> terminate(os::ProcessId pid);
  Result<os::Completion> completion(os::ProcessId pid);

  mutable std::mutex mu_;
  std::map<std::string, ProgramScript> scripts_;
  std::set<std::string> offPath_;
  std::vector<std::string> environment_{"PATH=/usr/bin", "HOME=/home/user"};
  std::vector<os::StartOptions> starts_;
  std::vector<KillRequest> kills_;
  std::vector<os::ProcessId> terminations_;
  std::map<os::ProcessId, bool> running_;
  std::map<os::ProcessId, ProgramScript> outcomes_;
  os::ProcessId nextPid_ = 1000;
  std::optional<size_t> groupSize_;
  std::vector<std::shared_ptr<std::atomic<int>>> groupEnds_;
};

}  // namespace vh::testing
