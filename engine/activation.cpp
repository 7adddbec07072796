// Activation: see the design notes in engine/manager.h for the order of events, the threads
// and the locks.

#include <algorithm>
#include <mutex>

#include "base/text.h"
#include "engine/dispatch.h"
#include "engine/manager.h"

namespace vh {

// The cancellation is not read: steps cannot be cut short, and window alignment runs under the
// activation's own lifetime instead.
Result<void> WorkspaceManager::ActivateWorkspace(const std::shared_ptr<Cancellation>&,
                                                 std::shared_ptr<const Workspace> workspace) {
  const uint64_t ticket = ++latestTicket_;
  std::unique_lock gate(activationGate_);
  if (replaced(ticket)) {
    engineLog_.logf("Activation of workspace {} skipped: a newer activation was requested",
                    quote(workspace->WorkspaceID));
    return fail(std::string(activationReplacedMessage));
  }

  {
    std::unique_lock lock(mu);
    if (activeWorkspace) {
      std::string previousId = activeWorkspace->WorkspaceID;
      lock.unlock();
      engineLog_.logf("Initiating teardown on existing active workspace: {}", previousId);
      lock.lock();
      if (auto torn = teardownActiveWorkspaceLocked(); !torn) {
        lock.unlock();
        engineLog_.logf("Warning: Teardown encountered errors: {}", torn.error());
        lock.lock();
      }
    }
  }

  engineLog_.logf("Activating workspace {} ({})", quote(workspace->Name), workspace->WorkspaceID);

  if (workspace->VirtualDesktop > 1) {
    engineLog_.logf("Switching to target Virtual Desktop index: {}", workspace->VirtualDesktop);
    if (auto switched = platform_.desktop.switchVirtualDesktop(workspace->VirtualDesktop);
        !switched)
      engineLog_.logf("Warning: Virtual desktop switch failed: {}", switched.error());
  }

  if (auto aware = platform_.desktop.usePhysicalPixels(); !aware)
    engineLog_.logf("Warning: Could not set DPI awareness context: {}", aware.error());

  {
    std::unique_lock lock(mu);
    activatingId_ = workspace->WorkspaceID;
  }
  auto ran = runLaunchSteps(workspace, ticket);
  std::unique_lock lock(mu);
  activatingId_.clear();
  if (!ran) return ran;
  activeWorkspace = std::move(workspace);
  return {};
}

Result<void> WorkspaceManager::runLaunchSteps(const std::shared_ptr<const Workspace>& workspace,
                                              uint64_t ticket) {
  // Steps run by number; the document's own list keeps its order.
  std::vector<LaunchStep> steps = workspace->LaunchSequence.items();
  std::stable_sort(steps.begin(), steps.end(),
                   [](const LaunchStep& a, const LaunchStep& b) { return a.Step < b.Step; });

  StepRun run = stepRunFor(workspace->WorkspaceID);
  for (const auto& step : steps) {
    if (replaced(ticket)) {
      // Recorded as active only to be torn down like any active workspace: its rules run and
      // everything it filed is ended, so nothing it started outlives it.
      engineLog_.logf(
          "Activation of workspace {} replaced by a newer one: tearing down what it "
          "started",
          quote(workspace->WorkspaceID));
      std::unique_lock lock(mu);
      activeWorkspace = workspace;
      if (auto torn = teardownActiveWorkspaceLocked(); !torn)
        engineLog_.logf("Warning: Teardown encountered errors: {}", torn.error());
      return fail(std::string(activationReplacedMessage));
    }
    engineLog_.logf("Step {}: Executing action (Type: {}, Command: {})", step.Step, step.Type,
                    step.Executable);
    if (auto outcome = runLaunchStep(run, step); !outcome)
      return std::unexpected(
          Error::wrap(fmt::format("failed executing launch step {}", step.Step), outcome.error()));
  }
  return {};
}

}  // namespace vh
