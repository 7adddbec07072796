#pragma once
// The engine's one stateful object: which workspace is active, the processes each workspace has
// started, the log, and the two big operations, activation and teardown.
//
// Activation (ActivateWorkspace, activation.cpp), on the caller's thread, in this order:
//   1. Under `mu`, tears down the active workspace if there is one (teardown below); its
//      failure is logged as a warning, never fatal.
//   2. Without a lock: switches to the workspace's virtual desktop (when above 1) and sets the
//      DPI awareness; a failure of either is a logged warning.
//   3. Builds one StepRun for the workspace and runs the launch steps ordered by number (equal
//      numbers keep the document's order), each through the step-type table. No lock is held
//      while a step runs, so ActiveWorkspace stays answerable; it reports none until the end.
//      The first failed step ends the activation with "failed executing launch step N: ...";
//      the steps before it keep what they started.
//   4. Under `mu`, records the workspace as active.
// A step with window rules starts window alignment as a task (alignment.cpp): it polls for the
// window, files the window's owner and places it, then places it twice more. Alignment never
// holds up activation and outlives it; only the manager's destruction ends it early.
//
// Teardown (TeardownActiveWorkspace, teardown.cpp) holds `mu` for writing from start to end: runs
// the teardown rules in order ("command" to its end, "kill_process" politely then by force),
// terminates every process filed under the workspace's id and forgets them, clears the active
// workspace and restores the display settings. Rule failures are collected into one error.
//
// Ownership: the manager owns the log, the filed process handles (`spawnedProcesses`, by
// workspace id), the task group and the lifetime token; the platform services belong to the
// host and outlive the manager. The active workspace is the caller's document, shared, never
// copied. A StepRun refers to the manager's platform and log and calls back into it to file
// processes and start tasks; tasks keep copies of it, which is safe because the destructor
// cancels the lifetime token and waits for every task.
//
// Threads: activation runs on the caller's thread (the host gives each activation a task of its
// own; overlapping activations are not serialised, each files under its own id and the last to
// finish is recorded). Alignment and its re-placements run on task threads. Teardown,
// ActiveWorkspace and Log may come from any thread.
//
// Locks: `mu` guards `activeWorkspace` and `spawnedProcesses`; it is taken for short spans
// during activation and alignment (filing) and for the whole of a teardown. The log's own lock
// (`logMu`) guards only its sink, and the sink is called with no lock of the log held; teardown
// logs under `mu`, so the order is `mu` before `logMu`, and a sink must not call back into
// operations that take `mu`.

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
#include "engine/steps/step_run.h"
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
  // Logs the message unchanged: the host's lines carry their own markers.
  void Log(std::string_view message) { log_.Log(message); }
  template <class... Args>
  void logf(fmt::format_string<Args...> format, Args&&... args) {
    log_.logf(format, std::forward<Args>(args)...);
  }

  // The workspace whose activation last completed and that has not been torn down since; the
  // very document that was passed in. Read-only for the caller.
  std::shared_ptr<const Workspace> ActiveWorkspace() const;

  // Tears down the active workspace, prepares the desktop and runs the launch steps in step
  // order. The cancellation is accepted for the callers' sake and read by nothing: no step
  // can be cut short, and window alignment ends only with the manager.
  Result<void> ActivateWorkspace(const std::shared_ptr<Cancellation>& cancellation,
                                 std::shared_ptr<const Workspace> workspace);

  Result<void> TeardownActiveWorkspace();

  static Result<Workspace> LoadWorkspaceFile(const std::filesystem::path& path) {
    return vh::LoadWorkspaceFile(path);
  }

  // Blocks until every task started so far (and those they started) has ended.
  void waitForTasks() { tasks_.wait(); }

  // The processes filed under a workspace id (a snapshot, for tests and diagnostics).
  std::vector<os::ProcessId> filedProcessIds(const std::string& workspaceId) const;

 private:
  // What the steps of one activation of the workspace use.
  StepRun stepRunFor(const std::string& workspaceId);
  // Takes mu for writing.
  void fileProcess(const std::string& workspaceId, std::shared_ptr<os::ProcessHandle> process);
  // Requires mu held for writing.
  Result<void> teardownActiveWorkspaceLocked();
  // A teardown "command" rule: run to its end; its failure is collected, never fatal.
  Result<void> runTeardownCommand(const TeardownStep& rule);

  mutable std::shared_mutex mu;
  std::shared_ptr<const Workspace> activeWorkspace;
  std::map<std::string, std::vector<std::shared_ptr<os::ProcessHandle>>> spawnedProcesses;
  EngineLog log_;
  // The engine's own lines, each with the "[WorkspaceManager] " marker.
  TaggedLog engineLog_{log_, engineLogComponent};

  os::Platform platform_;
  std::shared_ptr<Cancellation> lifetime_ = Cancellation::background();
  TaskGroup tasks_;
};

}  // namespace vh
