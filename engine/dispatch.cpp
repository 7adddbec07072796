#include "engine/dispatch.h"

#include "engine/manager.h"
#include "engine/steps/executors.h"

namespace vh {
namespace {

// Adapters for executors that take neither the context nor the workspace id.
template <Result<void> (*Execute)(WorkspaceManager&, const LaunchStep&)>
Result<void> stepOnly(WorkspaceManager& manager, const Cancellation&, const std::string&,
                      const LaunchStep& step) {
  return Execute(manager, step);
}

// Adapter for executors that file processes under the workspace id.
template <Result<void> (*Execute)(WorkspaceManager&, const std::string&, const LaunchStep&)>
Result<void> withWorkspaceId(WorkspaceManager& manager, const Cancellation&,
                             const std::string& workspaceId, const LaunchStep& step) {
  return Execute(manager, workspaceId, step);
}

}  // namespace

const std::map<std::string, StepExecutor, std::less<>>& dispatchTable() {
  static const std::map<std::string, StepExecutor, std::less<>> table = {
      {"url", withWorkspaceId<executeURLStep>},
      {"application", withWorkspaceId<executeApplicationStep>},
      {"background_process", stepOnly<executeBackgroundStep>},
      {"close_application", stepOnly<executeCloseApplicationStep>},
      {"steam_game", withWorkspaceId<executeSteamGameStep>},
      {"xbox_game", withWorkspaceId<executeXboxGameStep>},
      {"ea_game", withWorkspaceId<executeEAGameStep>},
      {"battlenet_game", withWorkspaceId<executeBattleNetGameStep>},
      {"system_theme", stepOnly<executeSystemThemeStep>},
      {"media_trigger", stepOnly<executeMediaTriggerStep>},
      {"health_check", stepOnly<executeHealthCheckStep>},
  };
  return table;
}

}  // namespace vh
