#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <thread>

#include "engine/manager.h"
#include "tests/fakes/fake_services.h"
#include "tests/unit/support/test_log.h"

namespace vh {
namespace {

using testing::FakePlatform;
using testing::LogCollector;

LaunchStep mediaStep(int64_t number, std::string target) {
  LaunchStep s;
  s.Step = number;
  s.Type = "media_trigger";
  s.Executable = std::move(target);
  return s;
}

std::shared_ptr<Workspace> workspace(std::string id, std::vector<LaunchStep> steps = {}) {
  auto ws = std::make_shared<Workspace>();
  ws->WorkspaceID = id;
  ws->Name = "Name of " + id;
  ws->LaunchSequence = List<LaunchStep>(std::move(steps));
  return ws;
}

class ActivationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::testing::internal::CaptureStderr();
    manager.SetOnLog(log.sink());
  }
  void TearDown() override { ::testing::internal::GetCapturedStderr(); }

  Result<void> activate(std::shared_ptr<const Workspace> ws) {
    return manager.ActivateWorkspace(Cancellation::background(), std::move(ws));
  }

  FakePlatform fakes;
  WorkspaceManager manager{fakes.platform()};
  LogCollector log;
};

TEST_F(ActivationTest, StepsRunByNumberAndTheDocumentKeepsItsOrder) {
  auto ws = workspace("flow", {mediaStep(3, "three"), mediaStep(1, "one"), mediaStep(2, "two")});
  ASSERT_TRUE(activate(ws));
  EXPECT_EQ(fakes.shell.opened(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(ws->LaunchSequence[0].Executable, "three");
  EXPECT_EQ(manager.ActiveWorkspace(), ws);  // the very document, not a copy
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "[WorkspaceManager] Activating workspace \"Name of flow\" (flow)",
                "[WorkspaceManager] Step 1: Executing action (Type: media_trigger, Command: one)",
                "[WorkspaceManager] Shell executing media trigger: one",
                "[WorkspaceManager] Step 2: Executing action (Type: media_trigger, Command: two)",
                "[WorkspaceManager] Shell executing media trigger: two",
                "[WorkspaceManager] Step 3: Executing action (Type: media_trigger, Command: three)",
                "[WorkspaceManager] Shell executing media trigger: three",
            }));
}

TEST_F(ActivationTest, EmptyLaunchListBecomesActiveAtOnce) {
  auto ws = workspace("empty");
  ASSERT_TRUE(activate(ws));
  EXPECT_EQ(manager.ActiveWorkspace(), ws);
}

TEST_F(ActivationTest, UnknownTypeStopsWithItsNumberAndQuotedWord) {
  auto odd = mediaStep(2, "x");
  odd.Type = "Media_Trigger";  // letter case counts
  auto r = activate(workspace("w", {mediaStep(1, "one"), odd, mediaStep(3, "three")}));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(),
            "failed executing launch step 2: unsupported step type: \"Media_Trigger\"");
  EXPECT_EQ(r.error().cause()->message(), "unsupported step type: \"Media_Trigger\"");
  EXPECT_EQ(fakes.shell.opened(), std::vector<std::string>{"one"});
  EXPECT_EQ(manager.ActiveWorkspace(), nullptr);
}

TEST_F(ActivationTest, FailingStepTearsNothingDownAndLeavesNoneActive) {
  ASSERT_TRUE(activate(workspace("previous")));
  fakes.shell.onOpen = [](const std::string& file) -> Result<void> {
    if (file == "three") return fail("ShellExecute failed with code 2");
    return {};
  };
  auto r = activate(workspace("w", {mediaStep(1, "one"), mediaStep(2, "two"), mediaStep(3, "three"),
                                    mediaStep(4, "four")}));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "failed executing launch step 3: ShellExecute failed with code 2");
  EXPECT_EQ(fakes.shell.opened(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(manager.ActiveWorkspace(), nullptr);
}

TEST_F(ActivationTest, ActivatingOverAnotherTearsItDownFirst) {
  ASSERT_TRUE(activate(workspace("first")));
  ASSERT_TRUE(activate(workspace("second")));
  int teardown = log.indexOf("Initiating teardown on existing active workspace: first");
  int started = log.indexOf("Starting teardown of workspace \"first\"");
  int activating = log.indexOf("Activating workspace \"Name of second\" (second)");
  ASSERT_GE(teardown, 0);
  EXPECT_LT(teardown, started);
  EXPECT_LT(started, activating);
  EXPECT_EQ(manager.ActiveWorkspace()->WorkspaceID, "second");
}

TEST_F(ActivationTest, DesktopSwitchOnlyAboveOne) {
  for (int64_t desktop : {0, 1, 2}) {
    auto ws = workspace("d" + std::to_string(desktop));
    ws->VirtualDesktop = desktop;
    ASSERT_TRUE(activate(ws));
  }
  EXPECT_EQ(fakes.desktop.desktopSwitches(), std::vector<int64_t>{2});
  EXPECT_EQ(log.count("Switching to target Virtual Desktop index"), 1u);
  EXPECT_TRUE(log.contains("[WorkspaceManager] Switching to target Virtual Desktop index: 2"));
}

TEST_F(ActivationTest, PreparationFailuresAreWarningsOnly) {
  fakes.desktop.failVirtualDesktop("exit status 1");
  fakes.desktop.failDpiAwareness("failed to set DPI awareness context: Access is denied.");
  auto ws = workspace("w", {mediaStep(1, "one")});
  ws->VirtualDesktop = 3;
  ASSERT_TRUE(activate(ws));
  EXPECT_TRUE(
      log.contains("[WorkspaceManager] Warning: Virtual desktop switch failed: exit status 1"));
  EXPECT_TRUE(
      log.contains("[WorkspaceManager] Warning: Could not set DPI awareness context: failed to set "
                   "DPI awareness context: Access is denied."));
  EXPECT_EQ(manager.ActiveWorkspace(), ws);
}

TEST(ActivationWithoutSinkTest, LinesStillReachStandardError) {
  FakePlatform fakes;
  WorkspaceManager manager(fakes.platform());
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(manager.ActivateWorkspace(Cancellation::background(), workspace("quiet")));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(" [WorkspaceManager] Activating workspace \"Name of quiet\" (quiet)\n"),
            std::string::npos);
}

TEST_F(ActivationTest, ActiveWorkspaceAnswersDuringALongStepAndReportsNone) {
  ASSERT_TRUE(activate(workspace("before")));
  std::promise<void> entered, release;
  auto released = release.get_future().share();
  fakes.shell.onOpen = [&](const std::string&) -> Result<void> {
    entered.set_value();
    released.wait();
    return {};
  };
  auto next = workspace("long", {mediaStep(1, "slow")});
  auto running = std::async(std::launch::async, [&] { return activate(next); });
  entered.get_future().wait();
  EXPECT_EQ(manager.ActiveWorkspace(), nullptr);
  release.set_value();
  ASSERT_TRUE(running.get());
  EXPECT_EQ(manager.ActiveWorkspace(), next);
}

TEST_F(ActivationTest, OverlappingActivationsBothFinishAndTheLastOneWins) {
  std::promise<void> firstEntered, releaseFirst;
  auto released = releaseFirst.get_future().share();
  fakes.shell.onOpen = [&](const std::string& file) -> Result<void> {
    if (file == "first-step") {
      firstEntered.set_value();
      released.wait();
    }
    return {};
  };
  auto first = workspace("first", {mediaStep(1, "first-step")});
  auto second = workspace("second", {mediaStep(1, "second-step")});
  auto firstRun = std::async(std::launch::async, [&] { return activate(first); });
  firstEntered.get_future().wait();
  ASSERT_TRUE(activate(second));
  EXPECT_EQ(manager.ActiveWorkspace(), second);
  releaseFirst.set_value();
  ASSERT_TRUE(firstRun.get());
  EXPECT_EQ(manager.ActiveWorkspace(), first);
}

TEST_F(ActivationTest, SinkLoggingFromSeveralThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(activate(workspace("t" + std::to_string(t), {mediaStep(1, "x")})));
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(log.count("Activating workspace"), 12u);
  EXPECT_NE(manager.ActiveWorkspace(), nullptr);
}

}  // namespace
}  // namespace vh
