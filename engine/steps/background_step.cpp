/*
 * Runs a background launch step. The working folder comes from the step or, failing that, from
 * composeWorkingDirectory. With WaitForCompletion the program runs to its end through
 * runCapturingErrors; otherwise it is started without waiting. The started process is not filed
 * under the workspace, and options.group is never set.
 */
#include "base/text.h"
#include "engine/commands.h"
#include "engine/steps/executors.h"

namespace vh {

Result<void> executeBackgroundStep(StepRun& run, const LaunchStep& step) {
  os::StartOptions options;
  options.program = step.Executable;
  options.arguments = step.Arguments.items();
  if (!step.WorkingDirectory.empty()) {
    options.workingDirectory = step.WorkingDirectory;
    run.log.logf("Working folder: {}", quote(step.WorkingDirectory));
  } else if (auto folder = composeWorkingDirectory(step.Executable, options.arguments);
             !folder.empty()) {
    options.workingDirectory = folder;
    run.log.logf("Detected docker-compose command. Setting working directory to: {}", folder);
  }

  auto& processes = run.platform.processes;
  if (step.WaitForCompletion) {
    run.log.logf("Running synchronous step: {} {}", step.Executable, listText(options.arguments));
    return runCapturingErrors(processes, std::move(options), "blocking background step failed");
  }

  run.log.logf("Launching async background process: {}", step.Executable);
  if (auto started = processes.start(options); !started)
    return failWrap("non-blocking background step failed", started.error());
  return {};
}

}  // namespace vh
