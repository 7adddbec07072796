#include <chrono>

#include "base/text.h"
#include "engine/manager.h"
#include "engine/steps/executors.h"

namespace vh {

void killProcessByName(WorkspaceManager& manager, const std::string& name) {
  std::string imageName(fileNameOf(name));
  auto& processes = manager.platform().processes;
  // The polite request lets programs close their windows and save; the forced one ends
  // whatever is still running.
  processes.endByImageName(imageName, false);
  manager.platform().clock.sleepFor(std::chrono::milliseconds(800));
  processes.endByImageName(imageName, true);
}

Result<void> executeCloseApplicationStep(WorkspaceManager& manager, const LaunchStep& step) {
  manager.logf("[WorkspaceManager] Closing application: {}", step.Executable);
  killProcessByName(manager, step.Executable);
  return {};
}

}  // namespace vh
