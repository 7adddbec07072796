#pragma once
// The launch step executors and the helpers they share with teardown. Each returns nothing on
// success or one error, which activation wraps with the step number.

#include <string>
#include <vector>

#include "base/context.h"
#include "base/error.h"
#include "engine/workspace.h"

namespace vh {

class WorkspaceManager;

// Steps that start or stop ordinary programs.
Result<void> executeCloseApplicationStep(WorkspaceManager& manager, const LaunchStep& step);

// Steps that start nothing of their own.
Result<void> executeSystemThemeStep(WorkspaceManager& manager, const LaunchStep& step);
Result<void> executeMediaTriggerStep(WorkspaceManager& manager, const LaunchStep& step);

// Ends every process with the name's file name: politely, then after 800 ms by force.
// Reports nothing.
void killProcessByName(WorkspaceManager& manager, const std::string& name);

}  // namespace vh
