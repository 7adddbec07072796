/*
 * Tests the application, background_process, url and close_application executors through
 * StepRunHarness on a FakePlatform, checking the start options handed to the fake process service,
 * the working folder chosen, the filtered environment, which PIDs get filed under the workspace,
 * the log lines and how errors are wrapped. The application step files its started PID and, when
 * window rules are set, files it again as the owner of the window alignment finds; url starts are
 * not filed. The fixture routes logs into a collector and waits for background tasks in TearDown,
 * and table-driven tests build their own platform per case.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/text.h"
#include "engine/steps/executors.h"
#include "tests/fakes/fake_services.h"
#include "tests/unit/support/host_paths.h"
#include "tests/unit/support/step_run_harness.h"
#include "tests/unit/support/test_log.h"

namespace vh {
namespace {

using testing::exitsWith;
using testing::failsToStart;
using testing::FakePlatform;
using testing::FakeWindow;
using testing::LogCollector;
using testing::ProgramScript;
using testing::StepRunHarness;

// Step 1 with no WindowRules; the arguments are wrapped in the document's List type.
LaunchStep step(std::string type, std::string executable, std::vector<std::string> args = {}) {
  LaunchStep s;
  s.Step = 1;
  s.Type = std::move(type);
  s.Executable = std::move(executable);
  s.Arguments = List<std::string>(std::move(args));
  return s;
}

class LaunchStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::testing::internal::CaptureStderr();
    harness.setOnLog(log.sink());
  }
  void TearDown() override {
    harness.waitForTasks();
    ::testing::internal::GetCapturedStderr();
  }
  os::StartOptions onlyStart() const {
    auto starts = fakes.processes.starts();
    EXPECT_EQ(starts.size(), 1u);
    // Returns default options when nothing started, so the caller's checks fail instead of
    // indexing an empty list.
    return starts.empty() ? os::StartOptions{} : starts.front();
  }

  FakePlatform fakes;
  StepRunHarness harness{fakes};
  LogCollector log;
};

TEST_F(LaunchStepsTest, ApplicationIsTrimmedStartedDecoupledAndFiled) {
  // Spaces, then the outer double quotes and the inner single quotes are stripped from the
  // executable, and its folder becomes the working directory.
  auto s = step("application", "  \"'/opt/tools/editor'\" ", {"--new", "a b"});
  ASSERT_TRUE(executeApplicationStep(harness.run(), s));
  auto started = onlyStart();
  EXPECT_EQ(started.program, "/opt/tools/editor");
  EXPECT_EQ(started.arguments, (std::vector<std::string>{"--new", "a b"}));
  EXPECT_EQ(started.workingDirectory, "/opt/tools");
  // Detached with a console of its own, and all three standard streams go to null, so nothing ties
  // the child to the host's streams.
  EXPECT_TRUE(started.detached);
  EXPECT_TRUE(started.ownConsole);
  EXPECT_FALSE(started.noConsoleWindow);
  EXPECT_FALSE(started.hiddenWindow);
  EXPECT_FALSE(started.ownProcessGroup);
  EXPECT_EQ(started.standardInput, os::StreamMode::Null);
  EXPECT_EQ(started.standardOutput, os::StreamMode::Null);
  EXPECT_EQ(started.standardError, os::StreamMode::Null);
  EXPECT_EQ(harness.filedProcessIds("ws"), std::vector<os::ProcessId>{1000});
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "[WorkspaceManager] Starting application \"/opt/tools/editor\"...",
                "[WorkspaceManager] Spawning application process with decoupled environment...",
                "[WorkspaceManager] Application spawned successfully. System Process ID (PID): "
                "1000",
            }));
  EXPECT_EQ(fakes.desktop.enumerations(), 0);  // no window rules: no alignment
}

TEST_F(LaunchStepsTest, ProtectedFoldersKeepTheHostsWorkingDirectory) {
  struct Case {
    std::string executable;
    std::optional<std::string> directory;
  };
  // A path inside a protected folder gets no working directory and thus runs in the host's; other
  // paths run in their own folder, split at the last separator of either kind, and a bare program
  // name gets ".".
  const std::vector<Case> cases = {
      {R"(C:\Program Files\App\app.exe)", std::nullopt},
      {"/usr/share/system32-tools/run", std::nullopt},
      {R"(D:\Games\Tool\tool.exe)", std::string(R"(D:\Games\Tool)")},
      {"xterm", std::string(".")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.executable);
    FakePlatform local;
    // The platform's convention decides which folders are protected.
    local.conventions.protectedDirectories = {R"(C:\Program Files\App)",
                                              "/usr/share/system32-tools"};
    StepRunHarness m(local);
    LogCollector lines;
    m.setOnLog(lines.sink());
    ASSERT_TRUE(executeApplicationStep(m.run(), step("application", c.executable)));
    EXPECT_EQ(local.processes.starts().at(0).workingDirectory, c.directory);
    EXPECT_EQ(lines.contains("[WorkspaceManager] Executable path is in a protected system "
                             "directory. Inheriting parent's writeable working directory."),
              !c.directory.has_value());
  }
}

TEST_F(LaunchStepsTest, ApplicationEnvironmentLeavesOutTheHostsWebViewVariables) {
  // Host variables whose names start with one of the prefixes, in any letter case, are dropped;
  // MY_WEBVIEW2_SETTING survives because the prefix must begin the name, and the remaining order
  // is kept.
  fakes.conventions.variablePrefixes = {"WEBVIEW2_", "WEBKIT_"};
  fakes.processes.setEnvironment({"PATH=/usr/bin", "WEBVIEW2_USER_DATA_FOLDER=x",
                                  "WebView2_Additional=y", "webkit_debug=1", "WEBKIT_DISABLE_X=1",
                                  "MY_WEBVIEW2_SETTING=kept", "HOME=/home/u"});
  ASSERT_TRUE(executeApplicationStep(harness.run(), step("application", "app")));
  EXPECT_EQ(
      onlyStart().environment,
      (std::vector<std::string>{"PATH=/usr/bin", "MY_WEBVIEW2_SETTING=kept", "HOME=/home/u"}));
}

TEST_F(LaunchStepsTest, ApplicationStartFailureFilesNothing) {
  fakes.processes.script("ghost",
                         failsToStart("exec: \"ghost\": executable file not found in $PATH"));
  auto r = executeApplicationStep(harness.run(), step("application", "ghost"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(),
            "application launch failed: exec: \"ghost\": executable file not found in $PATH");
  EXPECT_TRUE(harness.filedProcessIds("ws").empty());
}

TEST_F(LaunchStepsTest, ApplicationWithRulesFilesItsWindowOwnerToo) {
  fakes.desktop.addWindow(FakeWindow{.handle = 3, .title = "Editor", .pid = 1000});
  auto s = step("application", "/opt/editor");
  // With an empty TitleMatch, the window owned by the started PID 1000 is the one placed, so the
  // same PID is filed at start and again as the window's owner.
  s.WindowRules = WindowRules{"", 1, 10, 20, 800, 600};
  ASSERT_TRUE(executeApplicationStep(harness.run(), s));
  harness.waitForTasks();
  EXPECT_EQ(harness.filedProcessIds("ws"), (std::vector<os::ProcessId>{1000, 1000}));
  ASSERT_FALSE(fakes.desktop.placements().empty());
  EXPECT_EQ(fakes.desktop.placements()[0].window, 3u);
}

TEST_F(LaunchStepsTest, SynchronousBackgroundFailureCarriesTheErrorText) {
  struct Case {
    ProgramScript script;
    std::string message;
  };
  // With WaitForCompletion, a nonzero exit or a start failure fails the step with the captured
  // stderr appended verbatim, trailing newline included, and an empty stderr part for a start
  // failure.
  const std::vector<Case> cases = {
      {exitsWith(1), "blocking background step failed: exit status 1 (stderr: )"},
      {exitsWith(2, "no such service\n"),
       "blocking background step failed: exit status 2 (stderr: no such service\n)"},
      {failsToStart("exec: \"tool\": executable file not found in $PATH"),
       "blocking background step failed: exec: \"tool\": executable file not found in $PATH "
       "(stderr: )"},
  };
  for (const auto& c : cases) {
    FakePlatform local;
    StepRunHarness m(local);
    LogCollector lines;
    m.setOnLog(lines.sink());
    local.processes.script("tool", c.script);
    auto s = step("background_process", "tool", {"migrate", "--all"});
    s.WaitForCompletion = true;
    auto r = executeBackgroundStep(m.run(), s);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), c.message);
    // The underlying error is kept as the cause, and the running line is the last log line, so no
    // success line follows a failure.
    ASSERT_NE(r.error().cause(), nullptr);
    EXPECT_EQ(lines.lines().back(),
              "[WorkspaceManager] Running synchronous step: tool [migrate --all]");
    auto started = local.processes.starts().at(0);
    // The synchronous form captures stderr only, sets no environment of its own and stays attached
    // to the host.
    EXPECT_EQ(started.standardError, os::StreamMode::Capture);
    EXPECT_EQ(started.standardOutput, os::StreamMode::Null);
    EXPECT_FALSE(started.environment.has_value());
    EXPECT_FALSE(started.detached);
    EXPECT_FALSE(started.ownConsole);
  }
}

TEST_F(LaunchStepsTest, AsynchronousBackgroundSucceedsWhateverTheExitAndFailsOnlyToStart) {
  // Without WaitForCompletion the exit status is not checked, so exit code 1 still succeeds; only
  // a failure to start fails the step.
  fakes.processes.script("quick", exitsWith(1, "bad"));
  ASSERT_TRUE(executeBackgroundStep(harness.run(), step("background_process", "quick")));
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "[WorkspaceManager] Launching async background process: quick"});
  EXPECT_TRUE(harness.filedProcessIds("").empty());

  fakes.processes.script("missing", failsToStart("exec: \"missing\": not found"));
  auto r = executeBackgroundStep(harness.run(), step("background_process", "missing"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(),
            "non-blocking background step failed: exec: \"missing\": not found");
}

TEST_F(LaunchStepsTest, ComposeCommandsRunInTheComposeFilesFolder) {
  using testing::hostPath;
  auto up = step("background_process", "docker",
                 {"compose", "-f", hostPath("/srv/app/compose.yml"), "up", "-d"});
  ASSERT_TRUE(executeBackgroundStep(harness.run(), up));
  EXPECT_EQ(fakes.processes.starts().at(0).workingDirectory, hostPath("/srv/app"));
  EXPECT_TRUE(
      log.contains("[WorkspaceManager] Detected docker-compose command. Setting working directory "
                   "to: " +
                   hostPath("/srv/app")));

  ASSERT_TRUE(
      executeBackgroundStep(harness.run(), step("background_process", "docker-compose", {"up"})));
  EXPECT_FALSE(fakes.processes.starts().at(1).workingDirectory.has_value());
  EXPECT_EQ(log.count("Detected docker-compose"), 1u);
}

TEST_F(LaunchStepsTest, TheStepsWorkingFolderWinsOverTheOneTheProgramWouldGet) {
  using testing::hostPath;
  struct Case {
    std::string type;
    std::string executable;
    std::vector<std::string> arguments;
  };
  const std::vector<Case> cases = {
      {"application", "/opt/tools/editor", {}},
      {"background_process", "server", {}},
      {"background_process", "docker", {"compose", "-f", hostPath("/srv/app/c.yml"), "up"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " " + c.executable);
    FakePlatform local;
    StepRunHarness m(local);
    LogCollector lines;
    m.setOnLog(lines.sink());
    auto s = step(c.type, c.executable, c.arguments);
    // An explicit WorkingDirectory replaces both the executable's folder and the compose file's
    // folder, is logged quoted, and suppresses the compose detection.
    s.WorkingDirectory = hostPath("/home/me/project");
    ASSERT_TRUE(s.Type == "application" ? executeApplicationStep(m.run(), s)
                                        : executeBackgroundStep(m.run(), s));
    EXPECT_EQ(local.processes.starts().at(0).workingDirectory, hostPath("/home/me/project"));
    EXPECT_TRUE(lines.contains("[WorkspaceManager] Working folder: " +
                               quote(hostPath("/home/me/project"))));
    EXPECT_EQ(lines.count("Detected docker-compose"), 0u);
  }
}

TEST_F(LaunchStepsTest, AWorkingFolderThatCannotBeEnteredFailsTheApplicationStep) {
  // The failure to enter the folder comes back as the start error, after the working-folder line
  // has been logged.
  fakes.processes.script("editor", failsToStart("chdir /gone: No such file or directory"));
  auto s = step("application", "editor");
  s.WorkingDirectory = "/gone";
  auto r = executeApplicationStep(harness.run(), s);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(),
            "application launch failed: chdir /gone: No such file or directory");
  EXPECT_TRUE(log.contains("[WorkspaceManager] Working folder: \"/gone\""));
  EXPECT_TRUE(harness.filedProcessIds("ws").empty());
}

TEST_F(LaunchStepsTest, UrlWithSchemeGoesToTheShellAndIgnoresArguments) {
  // An address with a scheme goes to the shell and the arguments are dropped; window rules still
  // start alignment, which, having no PID, polls by title alone.
  auto s = step("url", "myapp://open/item", {"ignored"});
  s.WindowRules = WindowRules{"never there", 1, 0, 0, 10, 10};
  ASSERT_TRUE(executeURLStep(harness.run(), s));
  EXPECT_EQ(fakes.shell.opened(), std::vector<std::string>{"myapp://open/item"});
  EXPECT_TRUE(fakes.processes.starts().empty());
  harness.waitForTasks();
  EXPECT_TRUE(
      log.contains("[WorkspaceManager] Opening URL protocol via ShellExecute: "
                   "myapp://open/item"));
  EXPECT_TRUE(log.contains(
      "[WorkspaceManager] Async Hook: Polling for window by TitleMatch: \"never there\""));

  // A shell failure is wrapped with the url protocol prefix.
  fakes.shell.onOpen = [](const std::string&) -> Result<void> { return fail("no handler"); };
  auto r = executeURLStep(harness.run(), step("url", "https://example.org"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "url protocol launch failed: no handler");
}

TEST_F(LaunchStepsTest, UrlProgramFormsStartProgramsWithoutFilingThem) {
  ASSERT_TRUE(executeURLStep(harness.run(), step("url", "firefox", {"example.org", "--new-tab"})));
  // An executable without a scheme is started as a program with the arguments; an empty executable
  // starts the platform's opener once per address. Neither form files a PID.
  ASSERT_TRUE(executeURLStep(harness.run(), step("url", "", {"example.org", "example.com"})));
  auto starts = fakes.processes.starts();
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[0].program, "firefox");
  EXPECT_EQ(starts[0].arguments, (std::vector<std::string>{"example.org", "--new-tab"}));
  // Without an executable, the platform's openers of the addresses, one per address here.
  EXPECT_EQ(starts[1].program, "open-address");
  EXPECT_EQ(starts[1].arguments, std::vector<std::string>{"example.org"});
  EXPECT_EQ(starts[2].arguments, std::vector<std::string>{"example.com"});
  EXPECT_TRUE(log.contains(
      "[WorkspaceManager] Opening web URL sequence: firefox [firefox example.org --new-tab]"));
  EXPECT_TRUE(
      log.contains("[WorkspaceManager] Opening web URL sequence: open-address [open-address "
                   "example.com]"));
  EXPECT_TRUE(harness.filedProcessIds("ws").empty());

  // A program start failure in the url step carries its own prefix.
  fakes.processes.script("broken", failsToStart("exec: \"broken\": not found"));
  auto r = executeURLStep(harness.run(), step("url", "broken"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "url launch failed: exec: \"broken\": not found");
}

TEST_F(LaunchStepsTest, UrlThroughTheInterpreterStartHandsTheAddressesToTheOpeners) {
  // The opener escapes what the interpreter would read as its own ("&" ends a command).
  const std::vector<std::string> address{"https://example.org/?a=1&b=2"};
  struct Case {
    std::string executable;
    std::vector<std::string> arguments;
    bool throughOpener;
  };
  // Only the command interpreter, matched by file name in any letter case, running /c start
  // followed by an address is rerouted; the address alone then goes to the opener.
  const Case cases[] = {
      {"cmd", {"/c", "start", address[0]}, true},
      {"C:\\Windows\\System32\\CMD.EXE", {"/C", "START", address[0]}, true},
      // Not the interpreter's start: run as written.
      {"cmd", {"/c", "echo", address[0]}, false},
      {"cmd", {"/c", "start"}, false},
      {"cmdline", {"/c", "start", address[0]}, false},
  };
  for (const auto& c : cases) {
    // Every case has at least two arguments, which index 1 needs.
    SCOPED_TRACE(c.executable + " " + c.arguments[1]);
    FakePlatform platform;
    StepRunHarness run{platform};
    ASSERT_TRUE(executeURLStep(run.run(), step("url", c.executable, c.arguments)));
    auto starts = platform.processes.starts();
    ASSERT_EQ(starts.size(), 1u);
    if (c.throughOpener) {
      EXPECT_EQ(starts[0].program, "open-address");
      EXPECT_EQ(starts[0].arguments, address);
    } else {
      EXPECT_EQ(starts[0].program, c.executable);
      EXPECT_EQ(starts[0].arguments, c.arguments);
    }
  }
}

TEST_F(LaunchStepsTest, CloseApplicationEndsByFileNamePolitelyThenByForce) {
  // The image name is the executable's file name; a polite kill, an 800 ms wait on the fake clock,
  // then a forced kill.
  ASSERT_TRUE(
      executeCloseApplicationStep(harness.run(), step("close_application", "/usr/bin/gedit")));
  auto kills = fakes.processes.kills();
  ASSERT_EQ(kills.size(), 2u);
  EXPECT_EQ(kills[0].imageName, "gedit");
  EXPECT_FALSE(kills[0].force);
  EXPECT_TRUE(kills[1].force);
  EXPECT_EQ(fakes.clock.sleeps(),
            std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(800)});
}

}  // namespace
}  // namespace vh
