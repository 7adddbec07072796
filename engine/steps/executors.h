#pragma once
// The launch step executors and the helper they share with teardown. Each returns nothing on
// success or one error, which activation wraps with the step number. Each runs on the
// activation's thread and takes only the StepRun and the step.

#include <string>

#include "base/clock.h"
#include "base/error.h"
#include "engine/document/workspace.h"
#include "engine/steps/step_run.h"
#include "os/processes.h"

namespace vh {

// Steps that start or stop ordinary programs. The application executor also serves the EA and
// Battle.net game steps.
Result<void> executeApplicationStep(StepRun& run, const LaunchStep& step);
Result<void> executeBackgroundStep(StepRun& run, const LaunchStep& step);
Result<void> executeURLStep(StepRun& run, const LaunchStep& step);
Result<void> executeCloseApplicationStep(StepRun& run, const LaunchStep& step);

// Steps that start games through their stores: Steam and Xbox by launch address, EA as an
// application, Battle.net through its launcher with the game's code.
Result<void> executeSteamGameStep(StepRun& run, const LaunchStep& step);
Result<void> executeXboxGameStep(StepRun& run, const LaunchStep& step);
Result<void> executeEAGameStep(StepRun& run, const LaunchStep& step);
Result<void> executeBattleNetGameStep(StepRun& run, const LaunchStep& step);

// Steps that start nothing of their own.
Result<void> executeSystemThemeStep(StepRun& run, const LaunchStep& step);
Result<void> executeMediaTriggerStep(StepRun& run, const LaunchStep& step);
// Polls an HTTP(S) address or a TCP "host:port" until it answers or the step's limit has passed.
Result<void> executeHealthCheckStep(StepRun& run, const LaunchStep& step);

// Ends every process with the name's file name: politely, then after 800 ms by force.
// Reports nothing.
void killProcessByName(os::Processes& processes, Clock& clock, const std::string& name);

}  // namespace vh
