/*
 * Checks the four store game executors on a FakePlatform driven through StepRunHarness:
 * executeSteamGameStep and executeXboxGameStep turn the step's Executable into an address handed
 * to the fake shell, executeEAGameStep starts the executable as an application, and
 * executeBattleNetGameStep starts the launcher with an --exec=launch argument whose code comes
 * from the text itself, a .build.info file, the folder name or the file name. Each test gets fresh
 * fakes, harness and log collector; SetUp routes the harness's log into the collector, and
 * TearDown waits for background tasks before releasing captured stderr.
 */
#include <gtest/gtest.h>

#include "engine/steps/executors.h"
#include "tests/fakes/fake_services.h"
#include "tests/unit/support/fixture_tree.h"
#include "tests/unit/support/host_paths.h"
#include "tests/unit/support/step_run_harness.h"
#include "tests/unit/support/test_log.h"

namespace vh {
namespace {

using testing::FakePlatform;
using testing::FakeWindow;
using testing::FixtureTree;
using testing::LogCollector;
using testing::ProgramScript;
using testing::StepRunHarness;

// The fakes' second launcher location: the first does not exist.
const std::string launcher = testing::FakeLaunchConventions().launcherPaths.back();

// Step number 4 and no WindowRules, so no window alignment runs unless a test sets rules.
LaunchStep gameStep(std::string type, std::string executable) {
  LaunchStep s;
  s.Step = 4;
  s.Type = std::move(type);
  s.Executable = std::move(executable);
  return s;
}

class GameStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::testing::internal::CaptureStderr();
    harness.setOnLog(log.sink());
  }
  void TearDown() override {
    // Window-alignment tasks a step starts must end before the fixture's members are destroyed.
    harness.waitForTasks();
    ::testing::internal::GetCapturedStderr();
  }
  // The arguments the one start of the Battle.net launcher received.
  std::vector<std::string> launcherArguments() {
    // Exactly one start is expected, at the fakes' second launcher path; with none, an empty list
    // is returned so the caller's comparison fails instead of reading past the end.
    auto starts = fakes.processes.starts();
    EXPECT_EQ(starts.size(), 1u);
    if (starts.empty()) return {};
    EXPECT_EQ(starts.back().program, launcher);
    return starts.back().arguments;
  }

  FakePlatform fakes;
  StepRunHarness harness{fakes};
  LogCollector log;
};

TEST_F(GameStepsTest, StoreLaunchAddresses) {
  struct Case {
    std::string type, executable, uri;
  };
  const std::vector<Case> cases = {
      {"steam_game", "2074920", "steam://rungameid/2074920"},
      {"steam_game", "steam://rungameid/2074920", "steam://rungameid/2074920"},
      {"steam_game", "2074920a", "2074920a"},
      {"steam_game", " 570", " 570"},
      {"steam_game", "", ""},
      {"xbox_game", "9P8PS6993LSL", "msgamelaunch://shortcutLaunch/?ProductId=9P8PS6993LSL"},
      {"xbox_game", "ms-gamelaunch://other", "ms-gamelaunch://other"},
      {"xbox_game", "text with :// inside", "text with :// inside"},
  };
  for (const auto& c : cases) {
    // All cases share one harness and fake shell, so the address of this case is the last one
    // opened.
    auto execute = c.type == "steam_game" ? executeSteamGameStep : executeXboxGameStep;
    ASSERT_TRUE(execute(harness.run(), gameStep(c.type, c.executable))) << c.executable;
    EXPECT_EQ(fakes.shell.opened().back(), c.uri);
  }
  EXPECT_TRUE(log.contains(
      "[WorkspaceManager] Launching Steam game via URL protocol: steam://rungameid/2074920"));
  EXPECT_TRUE(
      log.contains("[WorkspaceManager] Launching Xbox game via URL protocol: "
                   "msgamelaunch://shortcutLaunch/?ProductId=9P8PS6993LSL"));
  // Store addresses start no process, and without window rules nothing enumerates windows.
  EXPECT_TRUE(fakes.processes.starts().empty());
  EXPECT_EQ(fakes.desktop.enumerations(), 0);  // no window rules: no alignment
}

TEST_F(GameStepsTest, ShellFailuresAreWrappedPerStore) {
  // Every shell open fails, so each executor's error must wrap the shell's text behind a
  // store-specific prefix and keep it as the cause.
  fakes.shell.onOpen = [](const std::string&) -> Result<void> { return fail("xdg-open: exit 4"); };
  auto steam = executeSteamGameStep(harness.run(), gameStep("steam_game", "2074920a"));
  ASSERT_FALSE(steam);
  EXPECT_EQ(steam.error().message(), "failed to launch Steam game: xdg-open: exit 4");
  EXPECT_EQ(steam.error().cause()->message(), "xdg-open: exit 4");
  auto xbox = executeXboxGameStep(harness.run(), gameStep("xbox_game", "9P8PS6993LSL"));
  ASSERT_FALSE(xbox);
  EXPECT_EQ(xbox.error().message(), "failed to launch Xbox game: xdg-open: exit 4");
}

TEST_F(GameStepsTest, AStoreThePlatformLacksFailsAtOnceStartingNothing) {
  struct Case {
    os::GameStore store;
    std::string type;
    Result<void> (*execute)(StepRun&, const LaunchStep&);
    std::string error;
  };
  const std::vector<Case> cases = {
      {os::GameStore::Steam, "steam_game", executeSteamGameStep, "failed to launch Steam game"},
      {os::GameStore::Xbox, "xbox_game", executeXboxGameStep, "failed to launch Xbox game"},
      {os::GameStore::EA, "ea_game", executeEAGameStep, "failed to launch EA game"},
      {os::GameStore::BattleNet, "battlenet_game", executeBattleNetGameStep,
       "failed to launch Battle.net game"},
  };
  std::vector<std::string> opened;
  // Records every open across all four cases, so an empty list at the end shows that no store
  // opened anything.
  fakes.shell.onOpen = [&](const std::string& target) -> Result<void> {
    opened.push_back(target);
    return {};
  };
  for (const auto& c : cases) {
    // Marks this case's store as absent in the fake conventions; the EA and Battle.net executors,
    // which otherwise start processes, must also stop before starting one.
    fakes.conventions.missingStore = c.store;
    auto launched = c.execute(harness.run(), gameStep(c.type, "C:\\Games\\Game\\game.exe"));
    ASSERT_FALSE(launched) << c.type;
    EXPECT_EQ(launched.error().message(), c.error + ": the store does not exist here");
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(fakes.processes.starts().empty());
}

TEST_F(GameStepsTest, StoreGameWindowIsFoundByTitleAndItsOwnerFiled) {
  // The window appears only after two enumerations, so alignment has to poll; its owner 4242 is
  // what gets filed, since a shell-opened game gives the step no PID of its own.
  fakes.desktop.addWindow(
      FakeWindow{.handle = 9, .title = "Dota 2", .pid = 4242, .appearsAfterEnumerations = 2});
  fakes.processes.addRunning(4242);
  auto s = gameStep("steam_game", "570");
  // Positional fields: TitleMatch "Dota", Monitor 1, X 0, Y 0, Width 1280, Height 720; "Dota"
  // matches the window titled "Dota 2".
  s.WindowRules = WindowRules{"Dota", 1, 0, 0, 1280, 720};
  ASSERT_TRUE(executeSteamGameStep(harness.run(), s));
  // Filing and placement happen in the asynchronous alignment task, so wait for it before checking
  // them.
  harness.waitForTasks();
  EXPECT_EQ(harness.filedProcessIds("ws"), std::vector<os::ProcessId>{4242});
  ASSERT_FALSE(fakes.desktop.placements().empty());
  EXPECT_EQ(fakes.desktop.placements()[0].window, 9u);
}

TEST_F(GameStepsTest, EAGameStartsAsAnApplication) {
  // Surrounding spaces and quotes are stripped before the start, while the log line keeps the raw
  // text, hence two spaces after the colon.
  ASSERT_TRUE(executeEAGameStep(harness.run(), gameStep("ea_game", " \"/games/ea/fc24.exe\" ")));
  auto starts = fakes.processes.starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].program, "/games/ea/fc24.exe");
  EXPECT_EQ(harness.filedProcessIds("ws"), std::vector<os::ProcessId>{1000});
  EXPECT_EQ(log.lines().front(), "[WorkspaceManager] Launching EA Game:  \"/games/ea/fc24.exe\" ");

  ProgramScript missing;
  // A start failure surfaces with the same prefix an application step uses.
  missing.startError = "fork/exec /games/ea/gone.exe: no such file or directory";
  fakes.processes.script("/games/ea/gone.exe", missing);
  auto r = executeEAGameStep(harness.run(), gameStep("ea_game", "/games/ea/gone.exe"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(),
            "application launch failed: fork/exec /games/ea/gone.exe: no such file or directory");
}

TEST_F(GameStepsTest, BattleNetBareCodeKeepsItsLetterCase) {
  // After trimming and quote stripping, the bare code is passed as written, in lowercase, and no
  // .build.info lookup is attempted.
  auto s = gameStep("battlenet_game", " 'wow' ");
  s.WindowRules = WindowRules{"never there", 2, 0, 0, 100, 100};
  ASSERT_TRUE(executeBattleNetGameStep(harness.run(), s));
  EXPECT_EQ(launcherArguments(), std::vector<std::string>{"--exec=launch wow"});
  EXPECT_EQ(log.lines().front(), "[WorkspaceManager] Launching Battle.net Game:  'wow' ");
  EXPECT_EQ(log.indexOf(".build.info"), -1);
  // The launcher lies in a protected folder and runs in the host's working directory.
  EXPECT_FALSE(fakes.processes.starts().back().workingDirectory.has_value());
  EXPECT_EQ(harness.filedProcessIds("ws"), std::vector<os::ProcessId>{1000});
  // The polling log line comes from the asynchronous alignment task, so wait for it first.
  harness.waitForTasks();
  // The launcher's process is the one handed to window alignment.
  EXPECT_TRUE(
      log.contains("[WorkspaceManager] Async Hook: Polling for window of PID 1000 (TitleMatch: "
                   "\"never there\")"));
}

TEST_F(GameStepsTest, BattleNetCodeFromBuildInfo) {
  FixtureTree tree;
  // A header line, then one row; the Product column's "pro" is upper-cased into the launch code.
  tree.write("Overwatch/.build.info", "Active!DEC:1|Product!STRING:0\n1|pro\n");
  auto exe = (tree.root() / "Overwatch" / "Overwatch Launcher.exe").string();
  // The quoted path is unquoted and .build.info is read from the executable's folder.
  ASSERT_TRUE(
      executeBattleNetGameStep(harness.run(), gameStep("battlenet_game", "\"" + exe + "\"")));
  EXPECT_EQ(launcherArguments(), std::vector<std::string>{"--exec=launch PRO"});
  EXPECT_TRUE(log.contains(
      "[WorkspaceManager] Successfully parsed Battle.net game code from .build.info: PRO"));
}

TEST_F(GameStepsTest, BattleNetFolderNameFallback) {
  FixtureTree tree;
  // A single-line .build.info fails to parse, so the folder name is mapped to a code; the test
  // expects LAZR and no file-name fallback.
  tree.write("Call of Duty Modern Warfare III/.build.info", "Active!DEC:1|Product!STRING:0");
  auto exe = (tree.root() / "Call of Duty Modern Warfare III" / "cod.exe").string();
  ASSERT_TRUE(executeBattleNetGameStep(harness.run(), gameStep("battlenet_game", exe)));
  EXPECT_EQ(launcherArguments(), std::vector<std::string>{"--exec=launch LAZR"});
  EXPECT_TRUE(log.contains(
      "[WorkspaceManager] Failed to read or parse .build.info (err: invalid .build.info file: less "
      "than 2 lines). Using directory name fallback mapping..."));
  EXPECT_EQ(log.indexOf("Unknown Battle.net game path"), -1);
}

TEST_F(GameStepsTest, BattleNetFileNameFallback) {
  using testing::hostPath;
  // No .build.info and an unmapped folder: the file name without its extension, upper-cased,
  // becomes the code.
  ASSERT_TRUE(executeBattleNetGameStep(
      harness.run(), gameStep("battlenet_game", hostPath("/nowhere/Unknown Studio/MyGame.EXE"))));
  EXPECT_EQ(launcherArguments(), std::vector<std::string>{"--exec=launch MYGAME"});
  EXPECT_GE(
      log.indexOf("Failed to read or parse .build.info (err: open " +
                  hostPath("/nowhere/Unknown Studio/.build.info") + ": No such file or directory)"),
      0);
  EXPECT_TRUE(log.contains(
      "[WorkspaceManager] Unknown Battle.net game path. Using base filename as game code: MYGAME"));
}

TEST_F(GameStepsTest, BattleNetUsesTheFirstLauncherLocationThatExists) {
  FixtureTree tree;
  tree.write("Battle.net/Battle.net.exe", "");
  auto installed = (tree.root() / "Battle.net" / "Battle.net.exe").string();
  // The list is tried in order and the first path that exists is started; the installed file
  // exists in the fixture tree, so it wins over the fakes' default.
  fakes.conventions.launcherPaths = {installed, launcher};
  ASSERT_TRUE(executeBattleNetGameStep(harness.run(), gameStep("battlenet_game", "WoW")));
  EXPECT_EQ(fakes.processes.starts().at(0).program, installed);
}

TEST_F(GameStepsTest, BattleNetMissingLauncherFailsToStart) {
  ProgramScript missing;
  missing.startError = "fork/exec " + launcher + ": no such file or directory";
  // The launcher's start failure is wrapped like an application start, and no PID is filed.
  fakes.processes.script(launcher, missing);
  auto r = executeBattleNetGameStep(harness.run(), gameStep("battlenet_game", "WoW"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "application launch failed: " + *missing.startError);
  EXPECT_TRUE(harness.filedProcessIds("ws").empty());
}

}  // namespace
}  // namespace vh
