/*
 * Holds the single table of launch step types, pairing each word with its executor and its game
 * and placesWindow flags. Lookup, the game question and the JSON export all read this one table,
 * so a row added here reaches all three. The teardown words are a separate two-entry list.
 */
#include "engine/steps/step_types.h"

#include <algorithm>
#include <array>

#include "engine/steps/executors.h"

namespace vh {
namespace {

// Named true values so each table row reads as game or !game, placesWindow or !placesWindow.
constexpr bool game = true;
constexpr bool placesWindow = true;

// The row order is the order stepTypesJson writes. The array size must equal the number of rows
// listed.
constexpr std::array<StepTypeDescription, 11> launchTypes = {{
    {step_types::URL, executeURLStep, !game, placesWindow},
    {step_types::Application, executeApplicationStep, !game, placesWindow},
    {step_types::BackgroundProcess, executeBackgroundStep, !game, !placesWindow},
    {step_types::CloseApplication, executeCloseApplicationStep, !game, !placesWindow},
    {step_types::SteamGame, executeSteamGameStep, game, placesWindow},
    {step_types::XboxGame, executeXboxGameStep, game, placesWindow},
    {step_types::EAGame, executeEAGameStep, game, placesWindow},
    {step_types::BattleNetGame, executeBattleNetGameStep, game, placesWindow},
    {step_types::SystemTheme, executeSystemThemeStep, !game, !placesWindow},
    {step_types::MediaTrigger, executeMediaTriggerStep, !game, !placesWindow},
    {step_types::HealthCheck, executeHealthCheckStep, !game, !placesWindow},
}};

constexpr std::array<std::string_view, 2> teardownTypes = {teardown_types::KillProcess,
                                                           teardown_types::Command};

}  // namespace

std::span<const StepTypeDescription> launchStepTypes() {
  return launchTypes;
}

// The match is exact and case-sensitive, and the first matching row wins. For example,
// "healthcheck" finds nothing unless a row's word is spelled that way.
const StepTypeDescription* findLaunchStepType(std::string_view word) {
  auto found = std::find_if(launchTypes.begin(), launchTypes.end(),
                            [&](const StepTypeDescription& type) { return type.word == word; });
  return found == launchTypes.end() ? nullptr : &*found;
}

bool isGameStepType(std::string_view word) {
  const StepTypeDescription* type = findLaunchStepType(word);
  // A word with no row counts as not a game.
  return type && type->game;
}

std::span<const std::string_view> teardownRuleTypes() {
  return teardownTypes;
}

json::Value stepTypesJson() {
  json::Value steps = json::Value::array();
  for (const auto& type : launchTypes)
    steps.push_back(
        json::Value{{"type", type.word}, {"game", type.game}, {"placesWindow", type.placesWindow}});
  json::Value teardown = json::Value::array();
  // Teardown entries are bare words, with no flags.
  for (auto word : teardownTypes) teardown.push_back(word);
  return json::Value{{"steps", std::move(steps)}, {"teardown", std::move(teardown)}};
}

}  // namespace vh
