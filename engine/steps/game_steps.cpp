#include <algorithm>
#include <filesystem>

#include "base/text.h"
#include "engine/manager.h"
#include "engine/steps/executors.h"
#include "games/battlenet.h"
#include "games/battlenet_code.h"

namespace vh {
namespace {

constexpr std::string_view steamLaunchPrefix = "steam://rungameid/";
constexpr std::string_view xboxLaunchPrefix = "msgamelaunch://shortcutLaunch/?ProductId=";

bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Opens a store's launch address; a window that comes up is found by its title only.
Result<void> openLaunchAddress(WorkspaceManager& manager, const std::string& workspaceId,
                               const LaunchStep& step, const std::string& uri,
                               std::string_view failureContext) {
  auto opened = manager.platform().shell.ShellExecute(0, "open", uri, "", "", os::SW_SHOW);
  if (!opened) return failWrap(failureContext, opened.error());
  if (step.WindowRules) startWindowAlignment(manager, workspaceId, 0, *step.WindowRules);
  return {};
}

std::string battleNetGameCode(WorkspaceManager& manager, const std::string& text) {
  if (games::isBattleNetShortCode(text)) return text;
  // A code read from the file is never empty.
  auto parsed = games::parseBattleNetGameCode(text);
  if (parsed) {
    manager.logf("[WorkspaceManager] Successfully parsed Battle.net game code from .build.info: {}",
                 *parsed);
    return *parsed;
  }
  manager.logf(
      "[WorkspaceManager] Failed to read or parse .build.info (err: {}). Using directory name "
      "fallback mapping...",
      parsed.error());
  if (auto code = games::battleNetCodeFromFolderNames(toLower(text))) return *code;
  std::string code = games::battleNetCodeFromFileName(text);
  manager.logf(
      "[WorkspaceManager] Unknown Battle.net game path. Using base filename as game code: {}",
      code);
  return code;
}

// The first launcher when it is there; otherwise the second, unchecked, so that a missing client
// fails at the start with the application step's error.
std::string battleNetLauncher() {
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::path(games::battleNetLauncherPath), error))
    return std::string(games::battleNetLauncherPath);
  return std::string(games::battleNetLauncherFallbackPath);
}

}  // namespace

Result<void> executeSteamGameStep(WorkspaceManager& manager, const std::string& workspaceId,
                                  const LaunchStep& step) {
  std::string uri = allDigits(step.Executable) ? std::string(steamLaunchPrefix) + step.Executable
                                               : step.Executable;
  manager.logf("[WorkspaceManager] Launching Steam game via URL protocol: {}", uri);
  return openLaunchAddress(manager, workspaceId, step, uri, "failed to launch Steam game");
}

Result<void> executeXboxGameStep(WorkspaceManager& manager, const std::string& workspaceId,
                                 const LaunchStep& step) {
  std::string uri = containsText(step.Executable, "://")
                        ? step.Executable
                        : std::string(xboxLaunchPrefix) + step.Executable;
  manager.logf("[WorkspaceManager] Launching Xbox game via URL protocol: {}", uri);
  return openLaunchAddress(manager, workspaceId, step, uri, "failed to launch Xbox game");
}

Result<void> executeEAGameStep(WorkspaceManager& manager, const std::string& workspaceId,
                               const LaunchStep& step) {
  manager.logf("[WorkspaceManager] Launching EA Game: {}", step.Executable);
  return executeApplicationStep(manager, workspaceId, step);
}

Result<void> executeBattleNetGameStep(WorkspaceManager& manager, const std::string& workspaceId,
                                      const LaunchStep& step) {
  manager.logf("[WorkspaceManager] Launching Battle.net Game: {}", step.Executable);
  std::string code = battleNetGameCode(manager, trimSpaceAndQuotes(step.Executable));
  LaunchStep launch = step;
  launch.Executable = battleNetLauncher();
  launch.Arguments = List<std::string>{"--exec=launch " + code};
  return executeApplicationStep(manager, workspaceId, launch);
}

}  // namespace vh
