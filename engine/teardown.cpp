#include "base/text.h"
#include "engine/commands.h"
#include "engine/manager.h"
#include "engine/steps/executors.h"

namespace vh {
namespace {

// A "command" rule: run to its end (in the compose file's folder for a compose command); its
// failure is collected, never fatal.
Result<void> runTeardownCommand(WorkspaceManager& manager, const TeardownStep& rule) {
  os::StartOptions options;
  options.program = rule.Executable;
  options.arguments = rule.Arguments.items();
  if (auto folder = composeWorkingDirectory(rule.Executable, options.arguments); !folder.empty()) {
    options.workingDirectory = folder;
    manager.logf(
        "[WorkspaceManager] Detected docker-compose teardown command. Setting working directory "
        "to: {}",
        folder);
  }
  return runCapturingErrors(manager.platform().processes, std::move(options),
                            "teardown command failed");
}

}  // namespace

Result<void> WorkspaceManager::teardownActiveWorkspaceLocked() {
  if (!activeWorkspace) return {};
  const auto workspace = activeWorkspace;
  logf("[WorkspaceManager] Starting teardown of workspace {}", quote(workspace->WorkspaceID));

  std::vector<Error> errors;
  int number = 0;
  for (const auto& rule : workspace->TeardownSequence) {
    logf("[WorkspaceManager] Teardown Step {}: Executing {}", ++number, rule.Type);
    if (rule.Type == teardown_types::Command) {
      if (auto ran = runTeardownCommand(*this, rule); !ran) errors.push_back(ran.error());
    } else if (rule.Type == teardown_types::KillProcess) {
      killProcessByName(*this, rule.ProcessName);
    }
  }

  if (auto filed = spawnedProcesses.find(workspace->WorkspaceID); filed != spawnedProcesses.end()) {
    for (const auto& process : filed->second) {
      logf("[WorkspaceManager] Forcefully cleaning up spawned PID {}", process->pid());
      // One that has ended already (or was filed twice) is passed over.
      (void)process->terminate();
    }
    spawnedProcesses.erase(filed);
  }

  activeWorkspace.reset();

  if (auto restored = platform_.desktop.RestoreDefaultDisplaySettings(); !restored)
    logf("[WorkspaceManager] Warning: Display settings restore: {}", restored.error());

  if (errors.empty()) return {};
  return failf("workspace teardown completed with errors: {}", listText(errors));
}

}  // namespace vh
