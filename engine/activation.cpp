#include <algorithm>
#include <mutex>

#include "base/text.h"
#include "engine/dispatch.h"
#include "engine/manager.h"

namespace vh {

Result<void> WorkspaceManager::ActivateWorkspace(const std::shared_ptr<Cancellation>& cancellation,
                                                 std::shared_ptr<const Workspace> workspace) {
  {
    std::unique_lock lock(mu);
    if (activeWorkspace) {
      std::string previousId = activeWorkspace->WorkspaceID;
      lock.unlock();
      logf("[WorkspaceManager] Initiating teardown on existing active workspace: {}", previousId);
      lock.lock();
      if (auto torn = teardownActiveWorkspaceLocked(); !torn) {
        lock.unlock();
        logf("[WorkspaceManager] Warning: Teardown encountered errors: {}", torn.error());
        lock.lock();
      }
    }
  }

  logf("[WorkspaceManager] Activating workspace {} ({})", quote(workspace->Name),
       workspace->WorkspaceID);

  if (workspace->VirtualDesktop > 1) {
    logf("[WorkspaceManager] Switching to target Virtual Desktop index: {}",
         workspace->VirtualDesktop);
    if (auto switched = platform_.desktop.SwitchVirtualDesktop(workspace->VirtualDesktop);
        !switched)
      logf("[WorkspaceManager] Warning: Virtual desktop switch failed: {}", switched.error());
  }

  if (auto aware = platform_.desktop.SetProcessDpiAwarenessContext(); !aware)
    logf("[WorkspaceManager] Warning: Could not set DPI awareness context: {}", aware.error());

  // Steps run by number; the document's own list keeps its order.
  std::vector<LaunchStep> steps = workspace->LaunchSequence.items();
  std::stable_sort(steps.begin(), steps.end(),
                   [](const LaunchStep& a, const LaunchStep& b) { return a.Step < b.Step; });

  const auto& table = dispatchTable();
  for (const auto& step : steps) {
    logf("[WorkspaceManager] Step {}: Executing action (Type: {}, Command: {})", step.Step,
         step.Type, step.Executable);
    Result<void> outcome;
    if (auto executor = table.find(step.Type); executor != table.end())
      outcome = executor->second(*this, *cancellation, workspace->WorkspaceID, step);
    else
      outcome = failf("unsupported step type: {}", quote(step.Type));
    if (!outcome)
      return std::unexpected(
          Error::wrap(fmt::format("failed executing launch step {}", step.Step), outcome.error()));
  }

  std::unique_lock lock(mu);
  activeWorkspace = std::move(workspace);
  return {};
}

}  // namespace vh
