#pragma once
// Runs one launch step by its type word, through the table of step types.

#include "base/error.h"
#include "engine/document/workspace.h"
#include "engine/steps/step_run.h"

namespace vh {

// The step's executor's outcome, or "unsupported step type: <quoted word>" for a word no
// executor knows (letter case counts).
Result<void> runLaunchStep(StepRun& run, const LaunchStep& step);

}  // namespace vh
