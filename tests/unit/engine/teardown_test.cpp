/*
 * Checks WorkspaceManager::TeardownActiveWorkspace on a fake platform after the activate helper
 * has activated a workspace. Teardown logs its start and runs each teardown rule in order. It then
 * terminates the processes filed for the workspace, ends their process group, restores display
 * settings and clears the active workspace. Failed command rules are collected into one summary
 * error while later rules still run, and a failed display restore is only logged as a warning. The
 * fakes record starts, kills, sleeps, terminations and group ends, and the cleanup lines show
 * process ids counting up from 1000 in start order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/manager.h"
#include "tests/fakes/fake_services.h"
#include "tests/unit/support/host_paths.h"
#include "tests/unit/support/test_log.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using testing::exitsWith;
using testing::failsToStart;
using testing::FakePlatform;
using testing::FakeWindow;
using testing::LogCollector;
using testing::ProgramScript;

// Builds a launch step of type application with the given step number and program.
LaunchStep application(int64_t number, std::string program) {
  LaunchStep s;
  s.Step = number;
  s.Type = "application";
  s.Executable = std::move(program);
  return s;
}

// Builds a command teardown rule; its arguments default to an empty list.
TeardownStep command(std::string program, std::vector<std::string> args = {}) {
  TeardownStep t;
  t.Type = "command";
  t.Executable = std::move(program);
  t.Arguments = List<std::string>(std::move(args));
  return t;
}

// Builds a rule that carries only a type word. In the first test the "reboot" rule is logged as
// executed and does not make teardown fail.
TeardownStep unknownRule(std::string type) {
  TeardownStep t;
  t.Type = std::move(type);
  return t;
}

// Builds a kill_process rule that names the process to end.
TeardownStep killRule(std::string name) {
  TeardownStep t;
  t.Type = "kill_process";
  t.ProcessName = std::move(name);
  return t;
}

class TeardownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::testing::internal::CaptureStderr();
    manager.SetOnLog(log->sink());
  }
  void TearDown() override { ::testing::internal::GetCapturedStderr(); }

  // Activates the workspace and forgets the activation's lines.
  void activate(std::vector<LaunchStep> steps, std::vector<TeardownStep> rules) {
    auto ws = std::make_shared<Workspace>();
    ws->WorkspaceID = "dev";
    ws->Name = "Dev";
    ws->LaunchSequence = List<LaunchStep>(std::move(steps));
    ws->TeardownSequence = List<TeardownStep>(std::move(rules));
    // Waiting for background tasks such as window alignment means none of them can still add a
    // line or file a process after the log is replaced.
    ASSERT_TRUE(manager.ActivateWorkspace(Cancellation::background(), ws));
    manager.waitForTasks();
    // The manager's sink is pointed at the new collector because the old collector is destroyed
    // here, so tests see only the lines that teardown writes.
    log = std::make_unique<LogCollector>();
    manager.SetOnLog(log->sink());
  }

  FakePlatform fakes;
  WorkspaceManager manager{fakes.platform()};
  // The collector is held by pointer so that activate can swap in a fresh one.
  std::unique_ptr<LogCollector> log = std::make_unique<LogCollector>();
};

TEST_F(TeardownTest, RulesThenTerminationThenStateThenDisplay) {
  activate({application(1, "/opt/a"), application(2, "/opt/b")},
           {command("/bin/stop-db"), killRule("C:\\Apps\\helper.exe"), unknownRule("reboot")});
  // A failing display restore produces the warning, which is the last line because the restore
  // runs after cleanup.
  fakes.desktop.failDisplayRestore("mode change refused");
  ASSERT_TRUE(manager.TeardownActiveWorkspace());

  // Rules are numbered from 1 in list order, and each filed process id gets one cleanup line after
  // all the rules have run.
  EXPECT_EQ(log->lines(),
            (std::vector<std::string>{
                "[WorkspaceManager] Starting teardown of workspace \"dev\"",
                "[WorkspaceManager] Teardown Step 1: Executing command",
                "[WorkspaceManager] Teardown Step 2: Executing kill_process",
                "[WorkspaceManager] Teardown Step 3: Executing reboot",
                "[WorkspaceManager] Forcefully cleaning up spawned PID 1000",
                "[WorkspaceManager] Forcefully cleaning up spawned PID 1001",
                "[WorkspaceManager] Warning: Display settings restore: mode change refused",
            }));
  auto starts = fakes.processes.starts();
  // The two applications and the stop-db command give three starts; the kill rule starts nothing.
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[2].program, "/bin/stop-db");
  // The command's stderr is captured so that it can appear in failure messages, and because this
  // is not a compose command it gets no working directory.
  EXPECT_EQ(starts[2].standardError, os::StreamMode::Capture);
  EXPECT_FALSE(starts[2].workingDirectory.has_value());
  auto kills = fakes.processes.kills();
  ASSERT_EQ(kills.size(), 2u);
  // Two kill requests are recorded, and the first, from the rule, carries only the file name after
  // the last backslash.
  EXPECT_EQ(kills[0].imageName, "helper.exe");
  // Teardown sleeps exactly once, for 800 ms.
  EXPECT_EQ(fakes.clock.sleeps(), std::vector<std::chrono::milliseconds>{800ms});
  EXPECT_EQ(fakes.processes.terminations(), (std::vector<os::ProcessId>{1000, 1001}));
  EXPECT_EQ(fakes.desktop.displayRestores(), 1);
  EXPECT_EQ(manager.ActiveWorkspace(), nullptr);
  // The workspace's filed process ids are cleared along with the active workspace.
  EXPECT_TRUE(manager.filedProcessIds("dev").empty());
}

TEST_F(TeardownTest, FailedCommandIsCollectedAndTheNextStillRuns) {
  fakes.processes.script("/bin/first", exitsWith(1));
  activate({}, {command("/bin/first"), command("/bin/second")});
  auto r = manager.TeardownActiveWorkspace();
  ASSERT_FALSE(r);
  // Each failure is written as "teardown command failed: <error> (stderr: <captured text>)" inside
  // the brackets, and here the captured stderr is empty.
  EXPECT_EQ(r.error().message(),
            "workspace teardown completed with errors: [teardown command failed: exit status 1 "
            "(stderr: )]");
  // The second command still starts after the first one fails.
  EXPECT_EQ(fakes.processes.starts().size(), 2u);
  EXPECT_EQ(manager.ActiveWorkspace(), nullptr);
  // The display is restored even though teardown reports an error.
  EXPECT_EQ(fakes.desktop.displayRestores(), 1);
}

TEST_F(TeardownTest, EveryFailedCommandAppearsInTheSummary) {
  fakes.processes.script("a", exitsWith(3, "boom"));
  fakes.processes.script("b", failsToStart("exec: \"b\": executable file not found in $PATH"));
  activate({}, {command("a"), command("b")});
  auto r = manager.TeardownActiveWorkspace();
  ASSERT_FALSE(r);
  // Entries are joined by a single space, and a program that never started contributes its start
  // error with empty stderr.
  EXPECT_EQ(r.error().message(),
            "workspace teardown completed with errors: [teardown command failed: exit status 3 "
            "(stderr: boom) teardown command failed: exec: \"b\": executable file not found in "
            "$PATH (stderr: )]");
}

TEST_F(TeardownTest, ComposeTeardownRunsInTheComposeFolder) {
  using testing::hostPath;
  // hostPath keeps the paths in the host's form. The working directory is the folder of the file
  // given after -f, and the log line names it.
  activate({}, {command("docker", {"compose", "-f", hostPath("/srv/shop/compose.yml"), "down"})});
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  EXPECT_EQ(fakes.processes.starts().back().workingDirectory, hostPath("/srv/shop"));
  EXPECT_TRUE(
      log->contains("[WorkspaceManager] Detected docker-compose teardown command. Setting working "
                    "directory to: " +
                    hostPath("/srv/shop")));
}

TEST_F(TeardownTest, ProcessFiledTwiceGivesTwoCleanupLinesAndEndedOnesArePassedOver) {
  fakes.desktop.addWindow(FakeWindow{.handle = 5, .title = "Editor", .pid = 1000});
  auto withWindow = application(1, "/opt/editor");
  // Window rules make an alignment task find the window owned by PID 1000 and file that process a
  // second time.
  withWindow.WindowRules = WindowRules{"", 1, 0, 0, 800, 600};
  activate({withWindow, application(2, "/opt/closed-by-user")}, {});
  // PID 1001 is ended before teardown, yet the checks below still expect a cleanup line and a
  // termination for it, and teardown still succeeds.
  fakes.processes.end(1001);
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  // Each filing of PID 1000 gives its own cleanup line and its own termination.
  EXPECT_EQ(log->count("Forcefully cleaning up spawned PID 1000"), 2u);
  EXPECT_EQ(log->count("Forcefully cleaning up spawned PID 1001"), 1u);
  EXPECT_EQ(log->lines().size(), 4u);  // start line and three cleanup lines, nothing else
  // The window's owner is filed whenever its alignment task gets there.
  auto terminated = fakes.processes.terminations();
  // Sorting is needed because the order of filing depends on when the alignment task runs.
  std::sort(terminated.begin(), terminated.end());
  EXPECT_EQ(terminated, (std::vector<os::ProcessId>{1000, 1000, 1001}));
}

TEST_F(TeardownTest, OtherWorkspacesKeepTheirFiledProcesses) {
  // An activation that fails after its first step is never recorded as active, but what that
  // step started stays filed under its id.
  auto other = std::make_shared<Workspace>();
  other->WorkspaceID = "other";
  other->Name = "Other";
  other->LaunchSequence = List<LaunchStep>({application(1, "/opt/x"), application(2, "ghost")});
  fakes.processes.script("ghost", failsToStart("exec: \"ghost\": not found"));
  ASSERT_FALSE(manager.ActivateWorkspace(Cancellation::background(), other));
  activate({application(1, "/opt/a")}, {});
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  // Tearing down "dev" leaves the list filed under "other" alone, so the PID from /opt/x remains.
  EXPECT_EQ(manager.filedProcessIds("other"), std::vector<os::ProcessId>{1000});
}

TEST_F(TeardownTest, WhatTheProgramsStartedThemselvesEndsWithTheirGroup) {
  // A launcher that started its program and exited leaves the program in the group.
  fakes.processes.giveGroups(2);
  activate({application(1, "/opt/launcher"), application(2, "/opt/b")}, {});
  auto starts = fakes.processes.starts();
  ASSERT_EQ(starts.size(), 2u);
  ASSERT_NE(starts[0].group, nullptr);
  // Both starts of one activation share one group.
  EXPECT_EQ(starts[0].group, starts[1].group);
  // Before teardown the single group has not been ended; afterwards it has been ended once.
  EXPECT_EQ(fakes.processes.groupEnds(), std::vector<int>{0});

  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  EXPECT_EQ(fakes.processes.groupEnds(), std::vector<int>{1});
  auto lines = log->lines();
  ASSERT_GE(lines.size(), 4u);
  // The group cleanup line comes after the per-PID lines, at index 3, behind the two cleanup lines
  // at indexes 1 and 2.
  EXPECT_EQ(lines[1], "[WorkspaceManager] Forcefully cleaning up spawned PID 1000");
  EXPECT_EQ(lines[3],
            "[WorkspaceManager] Forcefully cleaning up 2 processes left in the workspace's process "
            "group");

  // The next activation of the workspace starts a group of its own.
  activate({application(1, "/opt/b")}, {});
  // A fresh activation gets a group object different from the one the previous activation used.
  EXPECT_NE(fakes.processes.starts().back().group, starts[0].group);
}

TEST_F(TeardownTest, NothingActiveDoesNothing) {
  // With nothing active, teardown succeeds without logging anything or restoring the display.
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  EXPECT_TRUE(log->lines().empty());
  EXPECT_EQ(fakes.desktop.displayRestores(), 0);
}

}  // namespace
}  // namespace vh
