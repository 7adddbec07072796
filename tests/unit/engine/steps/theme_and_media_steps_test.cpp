/*
 * Runs the system_theme and media_trigger executors against the fake shell. The theme step turns
 * its Executable text into a dark or light flag, the media step passes its Executable to the
 * shell's open call, and both return the shell's error unchanged. The fixture captures stderr for
 * each test and sends the harness log to a LogCollector so that log lines can be checked.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "engine/steps/executors.h"
#include "tests/fakes/fake_services.h"
#include "tests/unit/support/step_run_harness.h"
#include "tests/unit/support/test_log.h"

namespace vh {
namespace {

using testing::FakePlatform;
using testing::LogCollector;
using testing::StepRunHarness;

// Builds step number 1 with the given type word and Executable text; every other field keeps its
// default.
LaunchStep stepOf(std::string type, std::string executable) {
  LaunchStep s;
  s.Step = 1;
  s.Type = std::move(type);
  s.Executable = std::move(executable);
  return s;
}

class ThemeAndMediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::testing::internal::CaptureStderr();
    harness.setOnLog(log.sink());
  }
  void TearDown() override { ::testing::internal::GetCapturedStderr(); }

  FakePlatform fakes;
  StepRunHarness harness{fakes};
  LogCollector log;
};

TEST_F(ThemeAndMediaTest, DarkOnlyForTheWordDarkInAnyCase) {
  // Only "dark" matched without regard to case gives true. Leading or trailing blanks, longer
  // words and empty text all give light, so the text is not trimmed.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"dark", true},   {"DARK", true},    {"dArK", true}, {"light", false},
      {" dark", false}, {"darker", false}, {"", false},    {"Dark ", false},
  };
  for (const auto& [word, dark] : cases) {
    ASSERT_TRUE(executeSystemThemeStep(harness.run(), stepOf("system_theme", word))) << word;
    EXPECT_EQ(fakes.shell.themes().back(), dark) << quote(word);
  }
  // The log line repeats the Executable as written, in its original case.
  EXPECT_TRUE(log.contains("[WorkspaceManager] Shifting Windows system theme to: dArK"));
}

TEST_F(ThemeAndMediaTest, ThemeFailureIsReturnedUnchanged) {
  // Every theme request fails, and the executor returns that message without adding a prefix.
  fakes.shell.onTheme = [](bool) -> Result<void> { return fail("gsettings: exit status 1"); };
  auto r = executeSystemThemeStep(harness.run(), stepOf("system_theme", "dark"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "gsettings: exit status 1");
}

TEST_F(ThemeAndMediaTest, MediaTriggerOpensTheTargetAndReturnsTheShellsError) {
  fakes.shell.onOpen = [](const std::string& file) -> Result<void> {
    if (file == "nothing:registered") return fail("xdg-open: exit status 3");
    return {};
  };
  ASSERT_TRUE(
      executeMediaTriggerStep(harness.run(), stepOf("media_trigger", "spotify:playlist:1")));
  auto r = executeMediaTriggerStep(harness.run(), stepOf("media_trigger", "nothing:registered"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "xdg-open: exit status 3");
  // Both targets reach the shell in call order, including the one whose open fails.
  EXPECT_EQ(fakes.shell.opened(),
            (std::vector<std::string>{"spotify:playlist:1", "nothing:registered"}));
  EXPECT_TRUE(log.contains("[WorkspaceManager] Shell executing media trigger: nothing:registered"));
}

}  // namespace
}  // namespace vh
