#include "engine/manager.h"

#include <mutex>

namespace vh {

WorkspaceManager::WorkspaceManager(os::Platform platform) : platform_(platform) {}

WorkspaceManager::~WorkspaceManager() {
  lifetime_->cancel();
  tasks_.wait();
}

std::shared_ptr<const Workspace> WorkspaceManager::ActiveWorkspace() const {
  std::shared_lock lock(mu);
  return activeWorkspace;
}

Result<void> WorkspaceManager::TeardownActiveWorkspace() {
  std::unique_lock lock(mu);
  return teardownActiveWorkspaceLocked();
}

void WorkspaceManager::fileProcess(const std::string& workspaceId,
                                   std::shared_ptr<os::ProcessHandle> process) {
  std::unique_lock lock(mu);
  spawnedProcesses[workspaceId].push_back(std::move(process));
}

StepRun WorkspaceManager::stepRunFor(const std::string& workspaceId) {
  return StepRun{
      .platform = platform_,
      .log = engineLog_,
      .workspaceId = workspaceId,
      .fileUnder =
          [this](const std::string& id, std::shared_ptr<os::ProcessHandle> process) {
            fileProcess(id, std::move(process));
          },
      .startTask = [this](std::function<void()> task) { tasks_.start(std::move(task)); },
      .lifetime = lifetime_,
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
