#include "base/text.h"
#include "engine/manager.h"
#include "engine/steps/executors.h"

namespace vh {

Result<void> executeSystemThemeStep(WorkspaceManager& manager, const LaunchStep& step) {
  bool dark = toLower(step.Executable) == "dark";
  manager.logf("[WorkspaceManager] Shifting Windows system theme to: {}", step.Executable);
  return manager.platform().shell.SetWindowsTheme(dark);
}

Result<void> executeMediaTriggerStep(WorkspaceManager& manager, const LaunchStep& step) {
  manager.logf("[WorkspaceManager] Shell executing media trigger: {}", step.Executable);
  return manager.platform().shell.ShellExecute(0, "open", step.Executable, "", "", os::SW_SHOW);
}

}  // namespace vh
