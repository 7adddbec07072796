/*
 * Keeps a process table in memory. start records the options and looks up the program's script.
 * Unless that script names a start error, start gives the process the next id, counting from 1000,
 * marks it running and stores its outcome. Handles hold a reference to the table and route wait
 * and terminate back into it under the same mutex. Groups exist only after giveGroups and share a
 * counter with the table, so tests can read how often each was ended.
 */
#include "tests/fakes/fake_processes.h"

namespace vh::testing {

// Holds a reference, so the table must outlive every handle it gives out.
class FakeProcessHandle final : public os::ProcessHandle {
 public:
  FakeProcessHandle(FakeProcesses& table, os::ProcessId pid) : table_(table), pid_(pid) {}
  os::ProcessId pid() const override { return pid_; }
  // Returns at once with the scripted exit code and error text, marking the process ended.
  Result<os::Completion> wait() override { return table_.completion(pid_); }
  Result<void> terminate() override { return table_.terminate(pid_); }

 private:
  FakeProcesses& table_;
  os::ProcessId pid_;
};

void FakeProcesses::script(const std::string& program, ProgramScript outcome) {
  std::lock_guard lock(mu_);
  scripts_[program] = std::move(outcome);
}
void FakeProcesses::setEnvironment(std::vector<std::string> environment) {
  std::lock_guard lock(mu_);
  environment_ = std::move(environment);
}
namespace {

class FakeProcessGroup final : public os::ProcessGroup {
 public:
  FakeProcessGroup(std::shared_ptr<std::atomic<int>> ends, size_t processes)
      : ends_(std::move(ends)), processes_(processes) {}
  // Every call is counted, but only the first returns the process count, since exchange leaves 0
  // behind: for a group of 3, the first call gives 3, the second gives 0, and the counter then
  // reads 2.
  size_t endAll() override {
    ++*ends_;
    return std::exchange(processes_, 0);
  }

 private:
  std::shared_ptr<std::atomic<int>> ends_;
  size_t processes_;
};

}  // namespace

std::shared_ptr<os::ProcessGroup> FakeProcesses::newGroup() {
  std::lock_guard lock(mu_);
  // Until giveGroups is called, the table offers no groups.
  if (!groupSize_) return nullptr;
  groupEnds_.push_back(std::make_shared<std::atomic<int>>(0));
  return std::make_shared<FakeProcessGroup>(groupEnds_.back(), *groupSize_);
}
void FakeProcesses::giveGroups(size_t processes) {
  std::lock_guard lock(mu_);
  groupSize_ = processes;
}
std::vector<int> FakeProcesses::groupEnds() const {
  std::lock_guard lock(mu_);
  std::vector<int> ends;
  for (const auto& e : groupEnds_) ends.push_back(e->load());
  return ends;
}

std::vector<os::StartOptions> FakeProcesses::starts() const {
  std::lock_guard lock(mu_);
  return starts_;
}
std::vector<KillRequest> FakeProcesses::kills() const {
  std::lock_guard lock(mu_);
  return kills_;
}
std::vector<os::ProcessId> FakeProcesses::terminations() const {
  std::lock_guard lock(mu_);
  return terminations_;
}
void FakeProcesses::end(os::ProcessId pid) {
  std::lock_guard lock(mu_);
  running_[pid] = false;
}
void FakeProcesses::addRunning(os::ProcessId pid) {
  std::lock_guard lock(mu_);
  running_[pid] = true;
}

std::vector<os::ProcessId> FakeProcesses::runningIds() const {
  std::lock_guard lock(mu_);
  std::vector<os::ProcessId> ids;
  for (const auto& [pid, running] : running_)
    if (running) ids.push_back(pid);
  return ids;
}

Result<std::unique_ptr<os::ProcessHandle>> FakeProcesses::start(const os::StartOptions& options) {
  std::lock_guard lock(mu_);
  starts_.push_back(options);
  ProgramScript outcome;
  // A program with no script runs and exits with code 0 and no error text, the ProgramScript
  // defaults.
  if (auto it = scripts_.find(options.program); it != scripts_.end()) outcome = it->second;
  // A failed start stays in starts() but takes no id.
  if (outcome.startError) return fail(*outcome.startError);
  os::ProcessId pid = nextPid_++;
  running_[pid] = true;
  outcomes_[pid] = outcome;
  return std::make_unique<FakeProcessHandle>(*this, pid);
}

Result<std::unique_ptr<os::ProcessHandle>> FakeProcesses::open(os::ProcessId pid) {
  std::lock_guard lock(mu_);
  auto it = running_.find(pid);
  // Only ids currently marked running can be opened; ended and unknown ids fail alike.
  if (it == running_.end() || !it->second) return fail("The parameter is incorrect.");
  return std::make_unique<FakeProcessHandle>(*this, pid);
}

void FakeProcesses::endByImageName(const std::string& imageName, bool force) {
  std::lock_guard lock(mu_);
  kills_.push_back({imageName, force});
}

std::vector<std::string> FakeProcesses::environment() {
  std::lock_guard lock(mu_);
  return environment_;
}

void FakeProcesses::removeFromPath(const std::string& program) {
  std::lock_guard lock(mu_);
  offPath_.insert(program);
}

Result<std::string> FakeProcesses::lookPath(const std::string& program) {
  std::lock_guard lock(mu_);
  if (offPath_.contains(program))
    return fail("exec: \"" + program + "\": executable file not found in $PATH");
  return program;
}

Result<void> FakeProcesses::terminate(os::ProcessId pid) {
  std::lock_guard lock(mu_);
  terminations_.push_back(pid);
  auto it = running_.find(pid);
  // The attempt is recorded before this check, so terminating an ended or unknown process still
  // shows in terminations().
  if (it == running_.end() || !it->second) return fail("Access is denied.");
  it->second = false;
  return {};
}

Result<os::Completion> FakeProcesses::completion(os::ProcessId pid) {
  std::lock_guard lock(mu_);
  // operator[] on both maps gives an unknown id a new ended entry and a default outcome with exit
  // code 0.
  running_[pid] = false;
  const auto& outcome = outcomes_[pid];
  os::Completion done;
  done.exitCode = outcome.exitCode;
  done.capturedError = outcome.errorText;
  return done;
}

}  // namespace vh::testing
