#pragma once
// The launch step executors and the helpers they share with teardown. Each returns nothing on
// success or one error, which activation wraps with the step number.

#include <string>
#include <vector>

#include "base/cancellation.h"
#include "base/error.h"
#include "engine/document/workspace.h"

namespace vh {

class WorkspaceManager;

// Steps that start or stop ordinary programs. The application executor also serves the EA and
// Battle.net game steps.
Result<void> executeApplicationStep(WorkspaceManager& manager, const std::string& workspaceId,
                                    const LaunchStep& step);
Result<void> executeBackgroundStep(WorkspaceManager& manager, const LaunchStep& step);
Result<void> executeURLStep(WorkspaceManager& manager, const std::string& workspaceId,
                            const LaunchStep& step);
Result<void> executeCloseApplicationStep(WorkspaceManager& manager, const LaunchStep& step);

// Steps that start games through their stores: Steam and Xbox by launch address, EA as an
// application, Battle.net through its launcher with the game's code.
Result<void> executeSteamGameStep(WorkspaceManager& manager, const std::string& workspaceId,
                                  const LaunchStep& step);
Result<void> executeXboxGameStep(WorkspaceManager& manager, const std::string& workspaceId,
                                 const LaunchStep& step);
Result<void> executeEAGameStep(WorkspaceManager& manager, const std::string& workspaceId,
                               const LaunchStep& step);
Result<void> executeBattleNetGameStep(WorkspaceManager& manager, const std::string& workspaceId,
                                      const LaunchStep& step);

// Steps that start nothing of their own.
Result<void> executeSystemThemeStep(WorkspaceManager& manager, const LaunchStep& step);
Result<void> executeMediaTriggerStep(WorkspaceManager& manager, const LaunchStep& step);
// Polls an HTTP(S) address or a TCP "host:port" until it answers or the step's limit has passed.
Result<void> executeHealthCheckStep(WorkspaceManager& manager, const LaunchStep& step);

// Ends every process with the name's file name: politely, then after 800 ms by force.
// Reports nothing.
void killProcessByName(WorkspaceManager& manager, const std::string& name);

// Starts window alignment for a step with window rules as a background task of the manager:
// finds the window (by process id when pid > 0, else by title), files its owner under the
// workspace id and places it. Returns at once.
void startWindowAlignment(WorkspaceManager& manager, const std::string& workspaceId, int64_t pid,
                          const WindowRules& rules);

}  // namespace vh
