#pragma once
// A StepRun over the fakes, for testing step executors and window alignment without a manager.
// What the run files and the tasks it starts stay here for the test to look at.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/cancellation.h"
#include "base/log.h"
#include "base/tasks.h"
#include "engine/steps/step_run.h"
#include "tests/fakes/fake_services.h"

namespace vh::testing {

class StepRunHarness {
 public:
  explicit StepRunHarness(FakePlatform& fakes, std::string workspaceId = "ws")
      : run_{.platform = fakes.platform(),
             .log = TaggedLog(log_, engineLogComponent),
             .workspaceId = std::move(workspaceId),
             .fileUnder =
                 [this](const std::string& id, std::shared_ptr<os::ProcessHandle> process) {
                   std::lock_guard lock(mu_);
                   filed_[id].push_back(std::move(process));
                 },
             .startTask = [this](std::function<void()> task) { tasks_.start(std::move(task)); },
             .lifetime = lifetime_,
             .processGroup = fakes.processes.newGroup()} {}
  // Ends the tasks' lifetime and waits for them, as the manager does.
  ~StepRunHarness() {
    lifetime_->cancel();
    tasks_.wait();
  }
  StepRunHarness(const StepRunHarness&) = delete;
  StepRunHarness& operator=(const StepRunHarness&) = delete;

  StepRun& run() { return run_; }
  void setOnLog(LogSink sink) { log_.SetOnLog(std::move(sink)); }
  void waitForTasks() { tasks_.wait(); }
  std::vector<os::ProcessId> filedProcessIds(const std::string& workspaceId) const {
    std::lock_guard lock(mu_);
    std::vector<os::ProcessId> ids;
    if (auto it = filed_.find(workspaceId); it != filed_.end())
      for (const auto& process : it->second) ids.push_back(process->pid());
    return ids;
  }

 private:
  EngineLog log_;
  mutable std::mutex mu_;
  std::map<std::string, std::vector<std::shared_ptr<os::ProcessHandle>>> filed_;
  std::shared_ptr<Cancellation> lifetime_ = Cancellation::background();
  TaskGroup tasks_;
  StepRun run_;
};

}  // namespace vh::testing
