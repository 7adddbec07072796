/*
 * Checks the table of launch step types. Each type word constant must resolve through
 * findLaunchStepType to an entry with the same word and an executor, and lookups must match letter
 * case exactly. The game and placesWindow flags must mark the expected words. stepTypesJson must
 * write the table in its own order together with the teardown types. runLaunchStep must hand a
 * step to its type's executor, or fail with an unsupported-type error that quotes the word.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/dispatch.h"
#include "engine/steps/step_types.h"
#include "tests/unit/support/step_run_harness.h"

namespace vh {
namespace {

TEST(StepTypesTest, EveryStepTypeWordHasOneDescriptionWithAnExecutor) {
  const std::vector<std::string_view> words = {
      step_types::Application, step_types::BackgroundProcess, step_types::CloseApplication,
      step_types::URL,         step_types::SteamGame,         step_types::XboxGame,
      step_types::EAGame,      step_types::BattleNetGame,     step_types::HealthCheck,
      step_types::SystemTheme, step_types::MediaTrigger};
  for (auto word : words) {
    const StepTypeDescription* type = findLaunchStepType(word);
    ASSERT_NE(type, nullptr) << word;
    EXPECT_EQ(type->word, word);
    EXPECT_NE(type->execute, nullptr) << word;
  }
  // Because the sizes must match, the table can hold no entry beyond these eleven words, so a new
  // type has to be added to this list as well.
  EXPECT_EQ(launchStepTypes().size(), words.size());
  // Letter case counts.
  EXPECT_EQ(findLaunchStepType("Application"), nullptr);
  // An empty word matches no entry; it is not treated as a default type.
  EXPECT_EQ(findLaunchStepType(""), nullptr);
}

TEST(StepTypesTest, GamesAndWindowPlacingTypes) {
  std::set<std::string_view> games, placing;
  for (const auto& type : launchStepTypes()) {
    if (type.game) games.insert(type.word);
    if (type.placesWindow) placing.insert(type.word);
  }
  EXPECT_EQ(games,
            (std::set<std::string_view>{"steam_game", "xbox_game", "ea_game", "battlenet_game"}));
  EXPECT_EQ(placing, (std::set<std::string_view>{"application", "url", "steam_game", "xbox_game",
                                                 "ea_game", "battlenet_game"}));
  EXPECT_TRUE(isGameStepType("ea_game"));
  EXPECT_FALSE(isGameStepType("application"));
  // Game lookups also match letter case exactly, so the upper-case form of a game word is not a
  // game.
  EXPECT_FALSE(isGameStepType("EA_GAME"));
}

TEST(StepTypesTest, TableAsJsonForThePage) {
  // The expected text has no spaces, which matches writing with false. Step entries follow the
  // table's order rather than the list above: url comes before application and health_check is
  // last. Teardown types are a separate array of plain words.
  EXPECT_EQ(json::write(stepTypesJson(), false),
            R"({"steps":[)"
            R"({"type":"url","game":false,"placesWindow":true},)"
            R"({"type":"application","game":false,"placesWindow":true},)"
            R"({"type":"background_process","game":false,"placesWindow":false},)"
            R"({"type":"close_application","game":false,"placesWindow":false},)"
            R"({"type":"steam_game","game":true,"placesWindow":true},)"
            R"({"type":"xbox_game","game":true,"placesWindow":true},)"
            R"({"type":"ea_game","game":true,"placesWindow":true},)"
            R"({"type":"battlenet_game","game":true,"placesWindow":true},)"
            R"({"type":"system_theme","game":false,"placesWindow":false},)"
            R"({"type":"media_trigger","game":false,"placesWindow":false},)"
            R"({"type":"health_check","game":false,"placesWindow":false}],)"
            R"("teardown":["kill_process","command"]})");
}

TEST(StepTypesTest, DispatchRunsTheTypesExecutorAndRefusesUnknownWords) {
  testing::FakePlatform fakes;
  testing::StepRunHarness harness(fakes);
  LaunchStep theme;
  theme.Type = "system_theme";
  theme.Executable = "dark";
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(runLaunchStep(harness.run(), theme));
  ::testing::internal::GetCapturedStderr();
  // A single true in the fake shell's record shows that dispatch reached the system_theme executor
  // and that "dark" became the dark flag.
  EXPECT_EQ(fakes.shell.themes(), std::vector<bool>{true});

  // Dispatch matches the word exactly, so a change in letter case alone is refused, and the error
  // quotes the word as it was given.
  theme.Type = "System_Theme";
  auto r = runLaunchStep(harness.run(), theme);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "unsupported step type: \"System_Theme\"");
}

}  // namespace
}  // namespace vh
