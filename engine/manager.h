#pragma once
// The engine's one stateful object: which workspace is active, the processes each workspace has
// started, the log, and the two big operations, activation and teardown.

#include <filesystem>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "base/cancellation.h"
#include "base/error.h"
#include "base/log.h"
#include "base/tasks.h"
#include "engine/document/workspace.h"
#include "os/platform.h"

namespace vh {

class WorkspaceManager {
 public:
  explicit WorkspaceManager(os::Platform platform);
  // Cancels the window tasks still running and waits for them, so none outlives the manager.
  ~WorkspaceManager();
  WorkspaceManager(const WorkspaceManager&) = delete;
  WorkspaceManager& operator=(const WorkspaceManager&) = delete;

  void SetOnLog(LogSink sink) { log_.SetOnLog(std::move(sink)); }
  void Log(std::string_view message) { log_.Log(message); }
  template <class... Args>
  void logf(fmt::format_string<Args...> format, Args&&... args) {
    log_.logf(format, std::forward<Args>(args)...);
  }

  // The workspace whose activation last completed and that has not been torn down since; the
  // very document that was passed in. Read-only for the caller.
  std::shared_ptr<const Workspace> ActiveWorkspace() const;

  // Tears down the active workspace, prepares the desktop and runs the launch steps in step
  // order. The cancellation is handed to the executors that take one; none of them uses it.
  Result<void> ActivateWorkspace(const std::shared_ptr<Cancellation>& cancellation,
                                 std::shared_ptr<const Workspace> workspace);

  Result<void> TeardownActiveWorkspace();

  static Result<Workspace> LoadWorkspaceFile(const std::filesystem::path& path) {
    return vh::LoadWorkspaceFile(path);
  }

  // For the executors.
  os::Platform& platform() { return platform_; }
  // Files a process under the workspace id, so that teardown of that workspace ends it.
  void fileProcess(const std::string& workspaceId, std::shared_ptr<os::ProcessHandle> process);
  // Runs a task beside the activation; the manager waits for it when it is destroyed.
  void startTask(std::function<void()> task) { tasks_.start(std::move(task)); }
  // Blocks until every task started so far (and those they started) has ended.
  void waitForTasks() { tasks_.wait(); }
  // A cancellation that ends when the manager is destroyed, for tasks that must not outlive it.
  const std::shared_ptr<Cancellation>& lifetime() const { return lifetime_; }

  // The processes filed under a workspace id (a snapshot, for tests and diagnostics).
  std::vector<os::ProcessId> filedProcessIds(const std::string& workspaceId) const;

 private:
  // Requires mu held for writing.
  Result<void> teardownActiveWorkspaceLocked();

  mutable std::shared_mutex mu;
  std::shared_ptr<const Workspace> activeWorkspace;
  std::map<std::string, std::vector<std::shared_ptr<os::ProcessHandle>>> spawnedProcesses;
  EngineLog log_;

  os::Platform platform_;
  std::shared_ptr<Cancellation> lifetime_ = Cancellation::background();
  TaskGroup tasks_;
};

}  // namespace vh
