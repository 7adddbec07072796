/*
 * Looks up the step's type word in the step-type table and runs that type's executor, or fails for
 * an unknown word.
 */
#include "engine/dispatch.h"

#include "base/text.h"
#include "engine/steps/step_types.h"

namespace vh {

Result<void> runLaunchStep(StepRun& run, const LaunchStep& step) {
  if (const StepTypeDescription* type = findLaunchStepType(step.Type))
    return type->execute(run, step);
  return failf("unsupported step type: {}", quote(step.Type));
}

}  // namespace vh
