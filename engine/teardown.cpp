// Teardown: see the design notes in engine/manager.h for the order of events and the lock.

#include "base/text.h"
#include "engine/commands.h"
#include "engine/manager.h"
#include "engine/steps/executors.h"

namespace vh {

// Runs in the compose file's folder for a compose command.
Result<void> WorkspaceManager::runTeardownCommand(const TeardownStep& rule) {
  os::StartOptions options;
  options.program = rule.Executable;
  options.arguments = rule.Arguments.items();
  if (auto folder = composeWorkingDirectory(rule.Executable, options.arguments); !folder.empty()) {
    options.workingDirectory = folder;
    engineLog_.logf("Detected docker-compose teardown command. Setting working directory to: {}",
                    folder);
  }
  return runCapturingErrors(platform_.processes, std::move(options), "teardown command failed");
}

Result<void> WorkspaceManager::teardownActiveWorkspaceLocked() {
  if (!activeWorkspace) return {};
  const auto workspace = activeWorkspace;
  engineLog_.logf("Starting teardown of workspace {}", quote(workspace->WorkspaceID));

  std::vector<Error> errors;
  int number = 0;
  for (const auto& rule : workspace->TeardownSequence) {
    engineLog_.logf("Teardown Step {}: Executing {}", ++number, rule.Type);
    if (rule.Type == teardown_types::Command) {
      if (auto ran = runTeardownCommand(rule); !ran) errors.push_back(ran.error());
    } else if (rule.Type == teardown_types::KillProcess) {
      killProcessByName(platform_.processes, platform_.clock, rule.ProcessName);
    }
  }

  // Its window tasks stop searching; one that finds its window later ends the owner.
  endRunsLocked(workspace->WorkspaceID);
  if (auto filed = spawnedProcesses.find(workspace->WorkspaceID); filed != spawnedProcesses.end()) {
    for (const auto& process : filed->second) {
      engineLog_.logf("Forcefully cleaning up spawned PID {}", process->pid());
      // One that has ended already (or was filed twice) is passed over.
      (void)process->terminate();
    }
    spawnedProcesses.erase(filed);
  }
  if (auto group = processGroups_.find(workspace->WorkspaceID); group != processGroups_.end()) {
    // What the programs started themselves (a launcher's program), and any filed one still
    // on its way out.
    if (size_t ended = group->second ? group->second->endAll() : 0; ended > 0)
      engineLog_.logf("Forcefully cleaning up {} processes left in the workspace's process group",
                      ended);
    processGroups_.erase(group);
  }

  activeWorkspace.reset();

  if (auto restored = platform_.desktop.restoreDisplaySettings(); !restored)
    engineLog_.logf("Warning: Display settings restore: {}", restored.error());

  if (errors.empty()) return {};
  return failf("workspace teardown completed with errors: {}", listText(errors));
}

}  // namespace vh
