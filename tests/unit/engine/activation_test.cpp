/*
 * Drives WorkspaceManager::ActivateWorkspace on a fake platform and compares the manager's exact
 * log lines, collected through SetOnLog. Launch steps run in step-number order through the fake
 * shell. An unknown type or a failing step stops the run and leaves no workspace active, and an
 * active workspace is torn down before the next one starts. Desktop and DPI preparation failures
 * are only warnings. Concurrent tests start activations on std::async threads and order them with
 * activationsRequested, to check that a newer request replaces both the running and the waiting
 * activations and that what a replaced run started is torn down.
 */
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

// Sets only the step's number, type word and executable; every other field keeps its default.
LaunchStep launchStep(int64_t number, std::string type, std::string executable) {
  LaunchStep s;
  s.Step = number;
  s.Type = std::move(type);
  s.Executable = std::move(executable);
  return s;
}

// media_trigger steps open their target through the fake shell, whose opened() list then shows the
// order the steps ran in.
LaunchStep mediaStep(int64_t number, std::string target) {
  return launchStep(number, "media_trigger", std::move(target));
}

// application steps do not appear in the shell's opened() list; the concurrent tests see them
// through the fake process table instead.
LaunchStep applicationStep(int64_t number, std::string program) {
  return launchStep(number, "application", std::move(program));
}

// Returns a shared, mutable document, so a test can change fields such as VirtualDesktop or
// TeardownSequence afterwards and compare identity with ActiveWorkspace.
std::shared_ptr<Workspace> workspace(std::string id, std::vector<LaunchStep> steps = {}) {
  auto ws = std::make_shared<Workspace>();
  ws->WorkspaceID = id;
  ws->Name = "Name of " + id;
  ws->LaunchSequence = List<LaunchStep>(std::move(steps));
  return ws;
}

class ActivationTest : public ::testing::Test {
 protected:
  // Standard error is captured for each test so anything written to it stays out of the report;
  // TearDown reads and discards it.
  void SetUp() override {
    ::testing::internal::CaptureStderr();
    manager.SetOnLog(log.sink());
  }
  void TearDown() override { ::testing::internal::GetCapturedStderr(); }

  Result<void> activate(std::shared_ptr<const Workspace> ws) {
    // Every activation uses the background cancellation, so no test here cancels a run by that
    // means.
    return manager.ActivateWorkspace(Cancellation::background(), std::move(ws));
  }

  FakePlatform fakes;
  WorkspaceManager manager{fakes.platform()};
  LogCollector log;
};

TEST_F(ActivationTest, StepsRunByNumberAndTheDocumentKeepsItsOrder) {
  // Steps are listed as 3, 1, 2 to show that the run sorts by Step, not by position in the list.
  auto ws = workspace("flow", {mediaStep(3, "three"), mediaStep(1, "one"), mediaStep(2, "two")});
  ASSERT_TRUE(activate(ws));
  EXPECT_EQ(fakes.shell.opened(), (std::vector<std::string>{"one", "two", "three"}));
  // The caller's document keeps its listed order; the sort does not rearrange it.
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
  // The outer error carries the step failure as its cause, so callers can read the full message or
  // the bare reason.
  EXPECT_EQ(r.error().cause()->message(), "unsupported step type: \"Media_Trigger\"");
  // Step 1 ran before the unknown type at step 2 stopped the run; step 3 never ran.
  EXPECT_EQ(fakes.shell.opened(), std::vector<std::string>{"one"});
  EXPECT_EQ(manager.ActiveWorkspace(), nullptr);
}

TEST_F(ActivationTest, FailingStepTearsNothingDownAndLeavesNoneActive) {
  // A first activation succeeds, so ActiveWorkspace is non-null before the failing one starts.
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
  // Afterwards not even the previous workspace is active: a failed activation leaves
  // ActiveWorkspace null.
  EXPECT_EQ(manager.ActiveWorkspace(), nullptr);
}

TEST_F(ActivationTest, ActivatingOverAnotherTearsItDownFirst) {
  ASSERT_TRUE(activate(workspace("first")));
  ASSERT_TRUE(activate(workspace("second")));
  // The log indexes prove the order: the teardown request for first, then its teardown start, then
  // the second activation's opening line.
  int teardown = log.indexOf("Initiating teardown on existing active workspace: first");
  int started = log.indexOf("Starting teardown of workspace \"first\"");
  int activating = log.indexOf("Activating workspace \"Name of second\" (second)");
  ASSERT_GE(teardown, 0);
  EXPECT_LT(teardown, started);
  EXPECT_LT(started, activating);
  EXPECT_EQ(manager.ActiveWorkspace()->WorkspaceID, "second");
}

TEST_F(ActivationTest, DesktopSwitchOnlyAboveOne) {
  // Only a value above one causes a switch. The workspaces on desktops 0 and 1 produce neither a
  // switch nor its log line.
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
  // Both preparation steps are made to fail. The activation still succeeds and its step runs, and
  // each failure is logged as a Warning line.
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
  // With no sink set, the line still reaches standard error, preceded by a blank and ended by a
  // newline in the captured text.
  EXPECT_NE(err.find(" [WorkspaceManager] Activating workspace \"Name of quiet\" (quiet)\n"),
            std::string::npos);
}

TEST_F(ActivationTest, ActiveWorkspaceAnswersDuringALongStepAndReportsNone) {
  ASSERT_TRUE(activate(workspace("before")));
  std::promise<void> entered, release;
  auto released = release.get_future().share();
  // The open signals that it was entered and then blocks until released, holding the activation
  // inside its only step.
  fakes.shell.onOpen = [&](const std::string&) -> Result<void> {
    entered.set_value();
    released.wait();
    return {};
  };
  auto next = workspace("long", {mediaStep(1, "slow")});
  auto running = std::async(std::launch::async, [&] { return activate(next); });
  entered.get_future().wait();
  // While the newer activation is mid-step, ActiveWorkspace already reports none rather than the
  // previous workspace.
  EXPECT_EQ(manager.ActiveWorkspace(), nullptr);
  release.set_value();
  ASSERT_TRUE(running.get());
  // Once released, the run finishes and the very same document becomes active.
  EXPECT_EQ(manager.ActiveWorkspace(), next);
}

// Blocks the shell's open of one target until released, and says when it was reached.
struct Gate {
  // entered is set by the blocked open and release by the test. released is a shared future, so
  // the open can wait on it without taking it.
  std::promise<void> entered, release;
  std::shared_future<void> released = release.get_future().share();
};

// Waits (bounded) until the manager has seen `count` activation requests.
void waitForRequests(const WorkspaceManager& manager, uint64_t count) {
  // Polls every millisecond for at most 5000 tries, about five seconds. It then asserts the exact
  // count, so overshooting fails too.
  for (int i = 0; i < 5000 && manager.activationsRequested() < count; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(manager.activationsRequested(), count);
}

TEST_F(ActivationTest, ANewerRequestReplacesTheRunningAndTheWaitingActivations) {
  Gate gate;
  // Only the open of first-slow blocks, which holds the first activation inside its second step.
  fakes.shell.onOpen = [&](const std::string& file) -> Result<void> {
    if (file == "first-slow") {
      gate.entered.set_value();
      gate.released.wait();
    }
    return {};
  };
  // A kill_process rule for first-helper gives the first workspace's teardown a rule to run when
  // it is replaced.
  TeardownStep rule;
  rule.Type = "kill_process";
  rule.ProcessName = "first-helper";
  auto first = workspace("first", {applicationStep(1, "first-app"), mediaStep(2, "first-slow"),
                                   mediaStep(3, "first-never")});
  first->TeardownSequence = List<TeardownStep>({rule});
  auto second = workspace("second", {mediaStep(1, "second-never")});
  auto third = workspace("third", {mediaStep(1, "third-step")});

  // Order of events: first starts and blocks, second is requested and counted, third is requested
  // and counted. Only then is the gate released.
  auto firstRun = std::async(std::launch::async, [&] { return activate(first); });
  gate.entered.get_future().wait();
  auto secondRun = std::async(std::launch::async, [&] { return activate(second); });
  waitForRequests(manager, 2);
  auto thirdRun = std::async(std::launch::async, [&] { return activate(third); });
  waitForRequests(manager, 3);
  // Nothing newer may run while the first is inside a step.
  EXPECT_EQ(thirdRun.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  gate.release.set_value();

  auto firstResult = firstRun.get(), secondResult = secondRun.get();
  ASSERT_FALSE(firstResult);
  // Both earlier requests fail with the replaced error rather than a step error, so callers can
  // tell a replacement from a failure.
  EXPECT_TRUE(isActivationReplaced(firstResult.error()));
  ASSERT_FALSE(secondResult);
  EXPECT_TRUE(isActivationReplaced(secondResult.error()));
  ASSERT_TRUE(thirdRun.get());
  EXPECT_EQ(manager.ActiveWorkspace(), third);

  // The replaced one stopped before its next step and was torn down like an active workspace:
  // its rules ran and its program was ended; the waiting one never started.
  EXPECT_EQ(fakes.shell.opened(), (std::vector<std::string>{"first-slow", "third-step"}));
  EXPECT_TRUE(fakes.processes.runningIds().empty());
  EXPECT_EQ(fakes.processes.kills().size(), 2u);  // politely, then by force
  // The replaced workspace has no filed process ids left once its teardown has run.
  EXPECT_TRUE(manager.filedProcessIds("first").empty());
  int replaced = log.indexOf(
      "[WorkspaceManager] Activation of workspace \"first\" replaced by a newer one: tearing down "
      "what it started");
  int tornDown = log.indexOf("Starting teardown of workspace \"first\"");
  ASSERT_GE(replaced, 0);
  EXPECT_LT(replaced, tornDown);
  EXPECT_TRUE(log.contains(
      "[WorkspaceManager] Activation of workspace \"second\" skipped: a newer activation was "
      "requested"));
  // The waiting second request never logged an Activating line.
  EXPECT_EQ(log.count("Activating workspace \"Name of second\""), 0u);
}

TEST_F(ActivationTest, FiftyActivationsBackToBackLeaveOnlyTheLastAndNoSurvivors) {
  // Each activation starts a program and then opens an address slowly enough that the next
  // requests arrive while it runs, as a user double-clicking or pressing hotkeys does.
  fakes.shell.onOpen = [](const std::string&) -> Result<void> {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return {};
  };
  constexpr int count = 50;
  std::vector<std::shared_ptr<Workspace>> documents;
  std::vector<std::future<Result<void>>> runs;
  for (int i = 0; i < count; ++i) {
    documents.push_back(
        workspace("w" + std::to_string(i),
                  {applicationStep(1, "app"), mediaStep(2, "page"), applicationStep(3, "tool")}));
    runs.push_back(std::async(std::launch::async, [&, i] { return activate(documents[i]); }));
    // Each request is counted before the next starts, which fixes the order of requests: the
    // highest index is always the newest.
    waitForRequests(manager, static_cast<uint64_t>(i + 1));
  }
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(runs[i].wait_for(std::chrono::seconds(20)), std::future_status::ready)
        << "activation " << i << " never returned";
    auto result = runs[i].get();
    // Only the last activation must succeed. An earlier one may have finished before the next
    // request arrived, but any earlier failure must be the replaced error.
    if (i == count - 1) {
      EXPECT_TRUE(result) << result.error().message();
    } else if (!result) {
      EXPECT_TRUE(isActivationReplaced(result.error())) << result.error().message();
    }
  }
  ASSERT_EQ(manager.ActiveWorkspace(), documents.back());
  // No earlier workspace keeps filed processes, whether it finished and was torn down by the next
  // one or was replaced midway.
  for (int i = 0; i + 1 < count; ++i)
    EXPECT_TRUE(manager.filedProcessIds("w" + std::to_string(i)).empty()) << i;
  // Only the last workspace's two programs still run, and its teardown ends them.
  EXPECT_EQ(fakes.processes.runningIds().size(), 2u);
  // Tearing down the last workspace ends its two programs, started by steps 1 and 3, and leaves no
  // process running.
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  EXPECT_TRUE(fakes.processes.runningIds().empty());
}

TEST_F(ActivationTest, SinkLoggingFromSeveralThreads) {
  std::vector<std::thread> threads;
  // Four threads each make three requests, twelve in all. A request may be replaced, but the
  // assertion allows only success or replacement.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 3; ++i) {
        auto r = activate(workspace("t" + std::to_string(t), {mediaStep(1, "x")}));
        ASSERT_TRUE(r || isActivationReplaced(r.error()));
      }
    });
  for (auto& th : threads) th.join();
  // Every request either ran or was skipped for a newer one; the newest always runs.
  EXPECT_EQ(log.count("Activating workspace") + log.count("skipped: a newer activation"), 12u);
  EXPECT_NE(manager.ActiveWorkspace(), nullptr);
}

}  // namespace
}  // namespace vh
