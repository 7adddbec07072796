#pragma once
// The one description of every launch step type: its word, its executor, and the facts the
// host and the page need about it. Activation dispatches through it, the host asks it which
// steps are games, and the build writes it as JSON for the page's own copy of these facts to be
// checked against (engine/tools/step_types_json.cpp).

#include <span>
#include <string_view>

#include "base/error.h"
#include "base/json.h"
#include "engine/document/workspace.h"
#include "engine/steps/step_run.h"

namespace vh {

using StepExecutor = Result<void> (*)(StepRun& run, const LaunchStep& step);

struct StepTypeDescription {
  std::string_view word;
  StepExecutor execute;
  // Starts a game through its store; the host looks up the game's icon.
  bool game;
  // Brings up a window that the step's window rules can place.
  bool placesWindow;
};

// Every launch step type the engine runs.
std::span<const StepTypeDescription> launchStepTypes();

// The description of exactly this word (letter case counts), or null for a word no executor
// knows.
const StepTypeDescription* findLaunchStepType(std::string_view word);

bool isGameStepType(std::string_view word);

// The words of the teardown rules that teardown acts on.
std::span<const std::string_view> teardownRuleTypes();

// {"steps":[{"type":…,"game":…,"placesWindow":…}…],"teardown":[…]}, in table order.
json::Value stepTypesJson();

}  // namespace vh
