/*
 * Both steps hand the step's Executable text to the platform shell: one picks the system theme,
 * the other opens the text.
 */
#include "base/text.h"
#include "engine/steps/executors.h"

namespace vh {

Result<void> executeSystemThemeStep(StepRun& run, const LaunchStep& step) {
  // Only "dark" in any letter case selects dark. Any other text, including empty, passes false.
  bool dark = toLower(step.Executable) == "dark";
  run.log.logf("Shifting Windows system theme to: {}", step.Executable);
  return run.platform.shell.SetWindowsTheme(dark);
}

Result<void> executeMediaTriggerStep(StepRun& run, const LaunchStep& step) {
  run.log.logf("Shell executing media trigger: {}", step.Executable);
  return run.platform.shell.open(step.Executable);
}

}  // namespace vh
