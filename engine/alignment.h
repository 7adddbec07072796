#pragma once
// Window alignment: waits for the window a launch step brought up, files its owner under the
// workspace, and places it on the requested monitor, then places it twice more so it sticks.

#include <cstdint>
#include <string>

#include "base/cancellation.h"
#include "engine/document/workspace.h"

namespace vh {

class WorkspaceManager;

// Runs the search and placement on the calling thread: one search every 200 ms until the window
// appears, the cancellation ends or 15 s have passed. The two re-placements run as a task of the
// manager afterwards.
void pollAndAlignWindow(WorkspaceManager& manager, const Cancellation& cancellation,
                        const std::string& workspaceId, int64_t pid, const WindowRules& rules);

}  // namespace vh
