/*
 * Tests the focus trigger. App::focusTriggerTick reads the foreground window's process path from
 * the fake desktop and compares its file name with the trigger_rules in settings. When the first
 * matching rule's workspace is neither active nor already being activated, it logs a line and
 * requests activation. Most tests call the tick directly. The last two start the app, so the
 * watcher ticks on the fake clock or on a focus notice from the desktop, and stops at shutdown.
 */
#include <algorithm>
#include <future>

#include "tests/unit/app/core/app_fixture.h"

namespace vh {
namespace {

using testing::eventually;
using testing::writeText;

// Window 7, of process 70, is in the foreground; each test chooses that process's path with
// foreground().
class FocusTriggerTest : public testing::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(app.ensureConfigDirs());
    for (const char* id : {"dev", "games"})
      writeText(workspacesDir() / (std::string(id) + ".json"),
                std::string(R"({"workspace_id": ")") + id + R"(", "name": ")" + id + "\"}");
    fakes.desktop.addWindow({.handle = 7, .title = "Editor", .pid = 70});
    fakes.desktop.setForeground(7);
  }
  void foreground(const std::string& path) { fakes.desktop.setProcessPath(70, path); }
  // Replaces the whole settings file with one holding only these rules.
  void rules(const std::string& json) {
    writeText(settingsFile(), R"({"trigger_rules": )" + json + "}");
  }
  bool activated(const std::string& id) {
    return eventually([&] {
      auto active = app.GetActiveWorkspace();
      return active && active->WorkspaceID == id;
    });
  }
  // Counts only the test log, which holds the lines written before start-up.
  size_t focusLines() { return log.count("[SYSTEM] Active focus detected on"); }
};

// Matching uses the file name "code.exe" of the full Windows path, ignoring case.
TEST_F(FocusTriggerTest, RuleMatchesTheForegroundFileNameIgnoringCase) {
  foreground("C:\\Apps\\VSCode\\code.exe");
  rules(R"([{"process_name": "Code.exe", "workspace_id": "dev"}])");
  app.focusTriggerTick();
  EXPECT_TRUE(log.contains(
      "[SYSTEM] Active focus detected on \"code.exe\". Auto-activating workspace: dev..."));
  EXPECT_TRUE(activated("dev"));
}

// A rule holding a full path, or an empty name, matches nothing, even when the path equals the
// foreground process's.
TEST_F(FocusTriggerTest, RulesHoldingAPathOrNothingNeverMatch) {
  foreground("/usr/bin/app.exe");
  rules(R"([{"process_name": "/usr/bin/app.exe", "workspace_id": "dev"},
            {"process_name": "", "workspace_id": "dev"}])");
  app.focusTriggerTick();
  EXPECT_EQ(focusLines(), 0u);
}

TEST_F(FocusTriggerTest, OnlyTheFirstMatchingRuleCountsEvenWhenItsTargetIsActive) {
  foreground("/opt/code/code");
  rules(R"([{"process_name": "code", "workspace_id": "dev"},
            {"process_name": "CODE", "workspace_id": "games"}])");
  app.focusTriggerTick();
  ASSERT_TRUE(activated("dev"));
  app.focusTriggerTick();  // dev is active: nothing, and the second rule is never tried
  // Only the first tick produced a line, and the active workspace is still "dev", not "games".
  EXPECT_EQ(focusLines(), 1u);
  EXPECT_EQ(app.GetActiveWorkspace()->WorkspaceID, "dev");
}

TEST_F(FocusTriggerTest, MissingTargetIsRequestedOnEveryTick) {
  foreground("/opt/code/code");
  rules(R"([{"process_name": "code", "workspace_id": "nowhere"}])");
  app.focusTriggerTick();
  app.focusTriggerTick();
  EXPECT_EQ(focusLines(), 2u);
  // Exactly the two focus lines; the failed activation adds none.
  EXPECT_EQ(log.lines().size(), 2u);  // the failed activation itself says nothing
}

// Both steps open files through the fake shell. Opening "a" blocks until the test releases it,
// which holds the activation halfway.
TEST_F(FocusTriggerTest, ATickWhileItsWorkspaceIsActivatingLetsThatActivationFinish) {
  writeText(workspacesDir() / "slow.json",
            R"({"workspace_id": "slow", "name": "slow", "launch_sequence": [)"
            R"({"step": 1, "type": "media_trigger", "executable": "a"},)"
            R"({"step": 2, "type": "media_trigger", "executable": "b"}]})");
  std::promise<void> entered, release;
  auto released = release.get_future().share();
  fakes.shell.onOpen = [&](const std::string& file) -> Result<void> {
    if (file == "a") {
      entered.set_value();
      released.wait();
    }
    return {};
  };
  foreground("/opt/code/code");
  rules(R"([{"process_name": "code", "workspace_id": "slow"}])");
  app.focusTriggerTick();
  // Waiting here makes sure the second tick arrives while the activation is still running.
  entered.get_future().wait();
  app.focusTriggerTick();  // not active yet, but on its way: not requested again
  release.set_value();
  ASSERT_TRUE(activated("slow"));
  EXPECT_EQ(focusLines(), 1u);
  EXPECT_EQ(app.manager().activationsRequested(), 1u);
  // Each step ran exactly once, so the second tick started no second run.
  EXPECT_EQ(fakes.shell.opened(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(FocusTriggerTest, EmptyRulesOrNoForegroundWindowDoNothing) {
  foreground("/opt/code/code");
  rules("[]");
  app.focusTriggerTick();
  // Handle 0 means no foreground window.
  fakes.desktop.setForeground(0);
  rules(R"([{"process_name": "code", "workspace_id": "dev"}])");
  app.focusTriggerTick();  // no foreground window: nothing
  EXPECT_EQ(focusLines(), 0u);
}

TEST_F(FocusTriggerTest, WatcherTicksEveryThreeSecondsOfTheClockAndStopsWithTheApp) {
  foreground("/opt/code/code");
  rules(R"([{"process_name": "code", "workspace_id": "nowhere"}])");
  app.startup(framework);  // from here on the lines go to the page as events
  auto focusEvents = [&] {
    auto lines = framework.logLines();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with("[SYSTEM] Active focus detected on");
    });
  };
  fakes.clock.advance(std::chrono::milliseconds(2999));
  // 2999 ms brings no tick; one more millisecond completes the three seconds and brings the first
  // tick.
  fakes.clock.advance(std::chrono::milliseconds(1));
  EXPECT_TRUE(eventually([&] { return focusEvents() == 1; }));
  fakes.clock.advance(std::chrono::seconds(3));
  EXPECT_TRUE(eventually([&] { return focusEvents() == 2; }));
  app.shutdown();
  // After shutdown, thirty more seconds on the clock bring no tick.
  fakes.clock.advance(std::chrono::seconds(30));
  EXPECT_EQ(focusEvents(), 2);
}

TEST_F(FocusTriggerTest, AFocusNoticeFromTheDesktopActsAtOnceAndStopsAtShutdown) {
  rules(R"([{"process_name": "code", "workspace_id": "dev"},
            {"process_name": "editor", "workspace_id": "games"}])");
  app.startup(framework);
  // Window 7 now reports "editor". If the watcher acted on the focus change made after shutdown,
  // it would match the "games" rule.
  fakes.desktop.setProcessPath(70, "/usr/bin/editor");
  fakes.desktop.setProcessPath(71, "/usr/bin/code");
  fakes.desktop.addWindow({.handle = 8, .title = "Code", .pid = 71});
  // No time passes on the clock: only the notice can start the look.
  fakes.desktop.setForeground(8);
  EXPECT_TRUE(activated("dev"));
  app.shutdown();
  fakes.desktop.setForeground(7);
  // Waits in real time, since no clock step could start a look; the count stays at one.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto lines = framework.logLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.starts_with("[SYSTEM] Active focus detected on");
                          }),
            1);
}

}  // namespace
}  // namespace vh
