#pragma once
// What a launch step may use while it runs, and nothing else: the platform, the engine's log,
// the workspace it runs for, filing a process under that workspace, starting a task beside the
// activation, and the token that ends when the manager goes away. The manager builds one per
// activation (WorkspaceManager::ActivateWorkspace); tests build one over fakes.
//
// A StepRun is a small value. Tasks that outlive a step (window alignment) keep a copy: what it
// refers to (platform, log) belongs to the manager, which waits for every task it started
// before it is destroyed.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/cancellation.h"
#include "base/log.h"
#include "os/platform.h"

namespace vh {

// Every engine line begins with "[WorkspaceManager] ".
inline constexpr std::string_view engineLogComponent = "WorkspaceManager";

struct StepRun {
  os::Platform platform;
  TaggedLog log;
  // The id of the workspace being activated, as it was when the activation began.
  std::string workspaceId;
  // Files a process under a workspace id, so that teardown of that workspace ends it. Any
  // thread.
  std::function<void(const std::string& workspaceId, std::shared_ptr<os::ProcessHandle> process)>
      fileUnder;
  // Runs a task on a thread of its own; the manager waits for it before it is destroyed.
  std::function<void(std::function<void()> task)> startTask;
  // Ends when the manager is destroyed, for tasks that must stop early then.
  std::shared_ptr<const Cancellation> lifetime;
  // The workspace's process group, which the programs it starts join, so that its teardown ends
  // what they start themselves; none where the platform has no groups.
  std::shared_ptr<os::ProcessGroup> processGroup;

  // Files the process under this run's workspace.
  void fileProcess(std::shared_ptr<os::ProcessHandle> process) const {
    fileUnder(workspaceId, std::move(process));
  }
};

}  // namespace vh
