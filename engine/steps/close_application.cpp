#include <chrono>

#include "base/text.h"
#include "engine/steps/executors.h"

namespace vh {

void killProcessByName(os::Processes& processes, Clock& clock, const std::string& name) {
  std::string imageName(fileNameOf(name));
  // The polite request lets programs close their windows and save; the forced one ends
  // whatever is still running.
  processes.endByImageName(imageName, false);
  clock.sleepFor(std::chrono::milliseconds(800));
  processes.endByImageName(imageName, true);
}

Result<void> executeCloseApplicationStep(StepRun& run, const LaunchStep& step) {
  run.log.logf("Closing application: {}", step.Executable);
  killProcessByName(run.platform.processes, run.platform.clock, step.Executable);
  return {};
}

}  // namespace vh
