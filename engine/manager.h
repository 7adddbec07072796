#pragma once
// The engine's one stateful object: which workspace is active, the processes each workspace has
// started, the log, and the two big operations, activation and teardown.
//
// Activation (ActivateWorkspace, activation.cpp), on the caller's thread, in this order:
//   0. Activations are serialised: each takes a ticket, then waits for the one running. A
//      waiting activation whose ticket is no longer the newest by the time it may run does
//      nothing (a newer request replaced it), and a running one that sees a newer ticket stops
//      before its next step and tears down what it started. So the last request wins, and no
//      program of a replaced activation is left filed under an id nobody will tear down.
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
// holds up activation and outlives it; it ends early when the manager is destroyed or when its
// workspace is torn down. A window found after that teardown has its owner ended at once
// instead of filed, since no later teardown would end it.
//
// Teardown (TeardownActiveWorkspace, teardown.cpp) holds `mu` for writing from start to end: runs
// the teardown rules in order ("command" to its end, "kill_process" politely then by force),
// terminates every process filed under the workspace's id and forgets them, ends what remains
// of the workspace's process group (what its programs started themselves), ends the window
// tasks of that id's activations, clears the active workspace and restores the display
// settings. Rule failures are collected into one error.
//
// Ownership: the manager owns the log, the filed process handles (`spawnedProcesses`, by
// workspace id), the task group and the lifetime token; the platform services belong to the
// host and outlive the manager. The active workspace is the caller's document, shared, never
// copied. A StepRun refers to the manager's platform and log and calls back into it to file
// processes and start tasks; tasks keep copies of it, which is safe because the destructor
// cancels the lifetime token and waits for every task.
//
// Threads: activation runs on the caller's thread (the host gives each activation a task of its
// own; they queue behind `activationGate_`, and the newest request wins). Alignment and its
// re-placements run on task threads. Teardown, ActiveWorkspace and Log may come from any
// thread.
//
// Locks: `activationGate_` is held for a whole activation and taken before `mu`. `mu` guards
// `activeWorkspace`, `spawnedProcesses`, the process groups, the running activation's id and the
// window tasks' tokens; it is taken for short spans
// during activation and alignment (filing) and for the whole of a teardown. The log's own lock
// (`logMu`) guards only its sink, and the sink is called with no lock of the log held; teardown
// logs under `mu`, so the order is `mu` before `logMu`, and a sink must not call back into
// operations that take `mu`.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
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

// The error of an activation that a newer one replaced before it could finish.
inline constexpr std::string_view activationReplacedMessage =
    "activation replaced by a newer activation";
bool isActivationReplaced(const Error& error);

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

  // Waits for a running activation (asking it to stop before its next step), tears down the
  // active workspace, prepares the desktop and runs the launch steps in step order. Fails with
  // activationReplacedMessage when a newer activation was requested meanwhile. The cancellation
  // is accepted for the callers' sake and read by nothing: a step is never cut short.
  Result<void> ActivateWorkspace(const std::shared_ptr<Cancellation>& cancellation,
                                 std::shared_ptr<const Workspace> workspace);

  Result<void> TeardownActiveWorkspace();

  // Whether an activation of the workspace id is running its steps now. A caller that repeats
  // its request until the workspace is active (the focus trigger) asks first, since a new
  // request would replace the running one and start it over.
  bool isActivating(const std::string& workspaceId) const;

  static Result<Workspace> LoadWorkspaceFile(const std::filesystem::path& path) {
    return vh::LoadWorkspaceFile(path);
  }

  // Blocks until every task started so far (and those they started) has ended.
  void waitForTasks() { tasks_.wait(); }

  // How many activations have been requested so far (for tests and diagnostics).
  uint64_t activationsRequested() const { return latestTicket_.load(); }

  // The processes filed under a workspace id (a snapshot, for tests and diagnostics).
  std::vector<os::ProcessId> filedProcessIds(const std::string& workspaceId) const;

 private:
  // What the steps of one activation of the workspace use; its lifetime ends with the manager
  // or with the workspace's teardown.
  StepRun stepRunFor(const std::string& workspaceId);
  // Takes mu for writing. A process whose run has ended (its workspace torn down) is ended
  // instead of filed.
  void fileProcess(const std::string& workspaceId, std::shared_ptr<os::ProcessHandle> process,
                   const Cancellation& run);
  // Runs the launch steps; stops before a step once `ticket` is no longer the newest.
  Result<void> runLaunchSteps(const std::shared_ptr<const Workspace>& workspace, uint64_t ticket);
  bool replaced(uint64_t ticket) const { return latestTicket_.load() != ticket; }
  // Requires mu held for writing: ends the window tasks of the workspace id's activations.
  void endRunsLocked(const std::string& workspaceId);
  // Requires mu held for writing.
  Result<void> teardownActiveWorkspaceLocked();
  // A teardown "command" rule: run to its end; its failure is collected, never fatal.
  Result<void> runTeardownCommand(const TeardownStep& rule);

  mutable std::shared_mutex mu;
  std::shared_ptr<const Workspace> activeWorkspace;
  std::map<std::string, std::vector<std::shared_ptr<os::ProcessHandle>>> spawnedProcesses;
  // The id of the workspace whose activation is running its steps, or empty.
  std::string activatingId_;
  // The lifetime of each activation's window tasks, by workspace id, until its teardown.
  std::map<std::string, std::vector<std::shared_ptr<Cancellation>>> runs_;
  // The process group of each workspace's programs, by workspace id, until its teardown.
  std::map<std::string, std::shared_ptr<os::ProcessGroup>> processGroups_;
  EngineLog log_;
  // The engine's own lines, each with the "[WorkspaceManager] " marker.
  TaggedLog engineLog_{log_, engineLogComponent};

  std::mutex activationGate_;
  std::atomic<uint64_t> latestTicket_{0};

  os::Platform platform_;
  TaskGroup tasks_;
};

}  // namespace vh
