/*
 * Implements the manager's locking, lifetimes and filing of processes. stepRunFor registers a
 * cancellation token per activation in runs_ and hands the steps a StepRun whose fileUnder
 * callback reaches fileProcess. endRunsLocked cancels those tokens, and after that fileProcess
 * ends a late process instead of filing it. Readers take mu shared and writers take it
 * exclusively.
 */
#include "engine/manager.h"

#include "base/text.h"

namespace vh {

bool isActivationReplaced(const Error& error) {
  // Only the message text is compared, so any error whose message equals activationReplacedMessage
  // counts, whatever produced it.
  return error.message() == activationReplacedMessage;
}

WorkspaceManager::WorkspaceManager(os::Platform platform) : platform_(platform) {}

WorkspaceManager::~WorkspaceManager() {
  {
    std::unique_lock lock(mu);
    for (auto& [id, runs] : runs_)
      for (auto& run : runs) run->cancel();
  }
  // The lock is released before waiting: tasks file processes through fileProcess, which takes mu,
  // so waiting with mu held could deadlock.
  tasks_.wait();
}

std::shared_ptr<const Workspace> WorkspaceManager::ActiveWorkspace() const {
  std::shared_lock lock(mu);
  return activeWorkspace;
}

bool WorkspaceManager::isActivating(const std::string& workspaceId) const {
  std::shared_lock lock(mu);
  // The emptiness check keeps an empty workspaceId from matching while no activation runs.
  return !activatingId_.empty() && activatingId_ == workspaceId;
}

Result<void> WorkspaceManager::TeardownActiveWorkspace() {
  std::unique_lock lock(mu);
  return teardownActiveWorkspaceLocked();
}

void WorkspaceManager::fileProcess(const std::string& workspaceId,
                                   std::shared_ptr<os::ProcessHandle> process,
                                   const Cancellation& run) {
  std::unique_lock lock(mu);
  // Checked under mu, the lock teardown holds while cancelling, so a process is either filed
  // before teardown and ended by it, or ended here.
  if (run.done()) {
    engineLog_.logf("Ending PID {}: workspace {} was torn down before its window was found",
                    process->pid(), quote(workspaceId));
    (void)process->terminate();
    return;
  }
  spawnedProcesses[workspaceId].push_back(std::move(process));
}

void WorkspaceManager::endRunsLocked(const std::string& workspaceId) {
  auto runs = runs_.find(workspaceId);
  if (runs == runs_.end()) return;
  for (auto& run : runs->second) run->cancel();
  // Erasing the entry means a later activation of the same id starts a fresh list of tokens.
  runs_.erase(runs);
}

StepRun WorkspaceManager::stepRunFor(const std::string& workspaceId) {
  auto run = Cancellation::background();
  std::shared_ptr<os::ProcessGroup> group;
  {
    std::unique_lock lock(mu);
    runs_[workspaceId].push_back(run);
    auto& kept = processGroups_[workspaceId];
    // One group per workspace id, created on first use and shared by later activations for as long
    // as it stays in processGroups_.
    if (!kept) kept = platform_.processes.newGroup();
    group = kept;
  }
  return StepRun{
      .platform = platform_,
      .log = engineLog_,
      .workspaceId = workspaceId,
      .fileUnder =
          [this, run](const std::string& id, std::shared_ptr<os::ProcessHandle> process) {
            // The lambda holds its own shared_ptr to the token, so the check in fileProcess stays
            // valid for as long as any copy of the StepRun lives.
            fileProcess(id, std::move(process), *run);
          },
      .startTask = [this](std::function<void()> task) { tasks_.start(std::move(task)); },
      .lifetime = run,
      .processGroup = std::move(group),
  };
}

std::vector<os::ProcessId> WorkspaceManager::filedProcessIds(const std::string& workspaceId) const {
  std::shared_lock lock(mu);
  std::vector<os::ProcessId> ids;
  if (auto it = spawnedProcesses.find(workspaceId); it != spawnedProcesses.end())
    for (const auto& p : it->second) ids.push_back(p->pid());
  return ids;
}

}  // namespace vh
