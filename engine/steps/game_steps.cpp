/*
 * Starts games through their stores. Each executor first asks the platform whether the store is
 * available and fails with the store's context if it is not. Steam and Xbox build a launch address
 * and open it through the shell. EA runs as an application step, and Battle.net resolves a game
 * code and runs the store's launcher with "--exec=launch <code>".
 */
#include <algorithm>

#include "base/text.h"
#include "engine/alignment.h"
#include "engine/steps/executors.h"
#include "games/battlenet.h"
#include "games/battlenet_code.h"

namespace vh {
namespace {

constexpr std::string_view steamLaunchPrefix = "steam://rungameid/";
constexpr std::string_view xboxLaunchPrefix = "msgamelaunch://shortcutLaunch/?ProductId=";

bool allDigits(std::string_view text) {
  // Empty text is not all digits, so an empty Executable is opened as the address unchanged.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Opens a store's launch address; a window that comes up is found by its title only.
Result<void> openLaunchAddress(StepRun& run, const LaunchStep& step, const std::string& uri,
                               std::string_view failureContext) {
  auto opened = run.platform.shell.open(uri);
  if (!opened) return failWrap(failureContext, opened.error());
  // A shell open gives no process, so alignment gets pid 0.
  if (step.WindowRules) startWindowAlignment(run, 0, *step.WindowRules);
  return {};
}

// Resolves in order: a short code as given, then the code parsed from the file, then the
// folder-name mapping on the lower-cased text, and last the file-name fallback.
std::string battleNetGameCode(StepRun& run, const std::string& text) {
  if (games::isBattleNetShortCode(text)) return text;
  // A code read from the file is never empty.
  auto parsed = games::parseBattleNetGameCode(text);
  if (parsed) {
    run.log.logf("Successfully parsed Battle.net game code from .build.info: {}", *parsed);
    return *parsed;
  }
  run.log.logf(
      "Failed to read or parse .build.info (err: {}). Using directory name fallback mapping...",
      parsed.error());
  if (auto code = games::battleNetCodeFromFolderNames(toLower(text))) return *code;
  std::string code = games::battleNetCodeFromFileName(text);
  run.log.logf("Unknown Battle.net game path. Using base filename as game code: {}", code);
  return code;
}

}  // namespace

Result<void> executeSteamGameStep(StepRun& run, const LaunchStep& step) {
  std::string uri = allDigits(step.Executable) ? std::string(steamLaunchPrefix) + step.Executable
                                               : step.Executable;
  run.log.logf("Launching Steam game via URL protocol: {}", uri);
  if (auto available = run.platform.conventions.storeAvailable(os::GameStore::Steam); !available)
    return failWrap("failed to launch Steam game", available.error());
  return openLaunchAddress(run, step, uri, "failed to launch Steam game");
}

Result<void> executeXboxGameStep(StepRun& run, const LaunchStep& step) {
  // Text containing "://" is taken as a full address; anything else is appended to the Xbox prefix
  // as a product id.
  std::string uri = containsText(step.Executable, "://")
                        ? step.Executable
                        : std::string(xboxLaunchPrefix) + step.Executable;
  run.log.logf("Launching Xbox game via URL protocol: {}", uri);
  if (auto available = run.platform.conventions.storeAvailable(os::GameStore::Xbox); !available)
    return failWrap("failed to launch Xbox game", available.error());
  return openLaunchAddress(run, step, uri, "failed to launch Xbox game");
}

Result<void> executeEAGameStep(StepRun& run, const LaunchStep& step) {
  run.log.logf("Launching EA Game: {}", step.Executable);
  if (auto available = run.platform.conventions.storeAvailable(os::GameStore::EA); !available)
    return failWrap("failed to launch EA game", available.error());
  return executeApplicationStep(run, step);
}

Result<void> executeBattleNetGameStep(StepRun& run, const LaunchStep& step) {
  run.log.logf("Launching Battle.net Game: {}", step.Executable);
  if (auto available = run.platform.conventions.storeAvailable(os::GameStore::BattleNet);
      !available)
    return failWrap("failed to launch Battle.net game", available.error());
  std::string code = battleNetGameCode(run, trimSpaceAndQuotes(step.Executable));
  // A copy, so the caller's step is left unchanged while its window rules and working folder carry
  // over to the launcher start.
  LaunchStep launch = step;
  launch.Executable = games::battleNetLauncher(run.platform.conventions.battleNetLauncherPaths());
  // The step's own arguments are replaced by this one argument.
  launch.Arguments = List<std::string>{"--exec=launch " + code};
  return executeApplicationStep(run, launch);
}

}  // namespace vh
