#pragma once
// The one table that maps a launch step's type word to its executor.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/cancellation.h"
#include "base/error.h"
#include "engine/document/workspace.h"

namespace vh {

class WorkspaceManager;

// Every executor gets the activation's cancellation, the workspace id and the step; the ones that
// need neither ignore them.
using StepExecutor =
    std::function<Result<void>(WorkspaceManager& manager, const Cancellation& cancellation,
                               const std::string& workspaceId, const LaunchStep& step)>;

// Keyed by the exact type word (letter case counts).
const std::map<std::string, StepExecutor, std::less<>>& dispatchTable();

}  // namespace vh
