#include "base/text.h"
#include "engine/commands.h"
#include "engine/manager.h"
#include "engine/steps/executors.h"

namespace vh {

Result<void> executeBackgroundStep(WorkspaceManager& manager, const LaunchStep& step) {
  os::StartOptions options;
  options.program = step.Executable;
  options.arguments = step.Arguments.items();
  if (auto folder = composeWorkingDirectory(step.Executable, options.arguments); !folder.empty()) {
    options.workingDirectory = folder;
    manager.logf(
        "[WorkspaceManager] Detected docker-compose command. Setting working directory to: {}",
        folder);
  }

  auto& processes = manager.platform().processes;
  if (step.WaitForCompletion) {
    manager.logf("[WorkspaceManager] Running synchronous step: {} {}", step.Executable,
                 listText(options.arguments));
    return runCapturingErrors(processes, std::move(options), "blocking background step failed");
  }

  manager.logf("[WorkspaceManager] Launching async background process: {}", step.Executable);
  if (auto started = processes.start(options); !started)
    return failWrap("non-blocking background step failed", started.error());
  return {};
}

}  // namespace vh
