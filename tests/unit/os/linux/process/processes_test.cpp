/*
 * Runs real child processes through LinuxProcesses and checks how they are started, watched and
 * ended. Most tests start sh -c with a small script through the shell helper, wait for it with
 * runToEnd through the fixture's run, and compare the captured output, exit status or signal.
 * TempDir gives a test a private folder and copies of system programs under unique names, so the
 * tests that end processes by name reach only their own children. One test runs this test binary
 * again in two more roles, chosen by an environment variable.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "os/linux/process/processes.h"

namespace vh::os {
namespace {

namespace fs = std::filesystem;

// The "sh" after the script becomes $0, so the extra values arrive as $1, $2 and so on; both
// output streams are captured.
StartOptions shell(std::string script, std::vector<std::string> extra = {}) {
  StartOptions o;
  o.program = "sh";
  o.arguments = {"-c", std::move(script), "sh"};
  o.arguments.insert(o.arguments.end(), extra.begin(), extra.end());
  o.standardOutput = StreamMode::Capture;
  o.standardError = StreamMode::Capture;
  return o;
}

// A private folder for one test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vh-proc-XXXXXX").string();
    // mkdtemp fills in the six X characters of the buffer in place and creates the folder with
    // access for this user only.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  // A copy of a system program under a name no other process on the machine has.
  std::string copyProgram(const std::string& from, const std::string& name) const {
    // copy_file with default options fails if the target exists, so each name can be copied only
    // once per folder.
    fs::copy_file(from, path_ / name);
    return (path_ / name).string();
  }

 private:
  fs::path path_;
};

bool exists(pid_t pid) {
  // Signal 0 only tests for the process; EPERM means it exists but belongs to another user. A
  // zombie still counts as existing.
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

class LinuxProcessesTest : public ::testing::Test {
 protected:
  // Records a test failure on error and returns an empty Completion, so the test can go on with
  // its other checks.
  Completion run(const StartOptions& options) {
    auto r = runToEnd(processes, options);
    EXPECT_TRUE(r) << (r ? "" : r.error().message());
    return r ? *r : Completion{};
  }
  LinuxProcesses processes;
};

TEST_F(LinuxProcessesTest, EachArgumentArrivesWhole) {
  // printf repeats its format for each argument, so each ends with a bar: the empty one shows as
  // two bars in a row, and the quotes and * reach the script unsplit and unexpanded.
  auto done = run(shell(R"(printf '%s|' "$@")", {"a b", "", "'q\"", "*"}));
  EXPECT_EQ(done.capturedOutput, "a b||'q\"|*|");
  EXPECT_TRUE(done.success());
}

TEST_F(LinuxProcessesTest, ExitStatusAndSignalAreReported) {
  auto exited = run(shell("echo oops >&2; exit 3"));
  EXPECT_EQ(exited.exitCode, 3);
  EXPECT_EQ(exited.capturedError, "oops\n");
  EXPECT_EQ(exited.failureText(), "exit status 3");
  EXPECT_FALSE(exited.success());

  // $$ is the shell itself, so the child ends by SIGKILL rather than with an exit status.
  auto killed = run(shell("kill -KILL $$"));
  EXPECT_EQ(killed.signal, "killed");
  EXPECT_EQ(killed.failureText(), "signal: killed");
  EXPECT_EQ(killed.signalNumber, SIGKILL);
  EXPECT_FALSE(killed.success());
}

TEST_F(LinuxProcessesTest, ChildrenInheritNoDescriptorBeyondTheStandardStreams) {
  // Opened without O_CLOEXEC, so only the start path itself can keep it from the child.
  int leaked = ::open("/dev/null", O_RDONLY);
  // Descriptors 0 to 2 are already taken, so a new one is at least 3; the script checks whether
  // that same number is open in the child.
  ASSERT_GE(leaked, 3);
  StartOptions o = shell(R"([ -e "/proc/self/fd/$1" ] && echo inherited || echo closed)",
                         {std::to_string(leaked)});
  // The check runs once with the error stream captured and once with it discarded, to cover both
  // ways of setting it up.
  for (StreamMode output : {StreamMode::Capture, StreamMode::Null}) {
    o.standardError = output;
    EXPECT_EQ(run(o).capturedOutput, "closed\n");
  }
  ::close(leaked);
}

TEST_F(LinuxProcessesTest, FullPipesOnBothStreamsDoNotDeadlock) {
  // More than a pipe holds on the error stream first, then on the output stream.
  auto done = run(shell("head -c 300000 /dev/zero >&2; head -c 300000 /dev/zero"));
  EXPECT_EQ(done.capturedError.size(), 300000u);
  EXPECT_EQ(done.capturedOutput.size(), 300000u);
}

TEST_F(LinuxProcessesTest, UnconnectedStreamsReadNothingAndDiscardOutput) {
  StartOptions o = shell("cat; echo end");
  // With a null standard input, cat sees end of file at once and the script goes on to echo.
  o.standardInput = StreamMode::Null;
  auto done = run(o);
  EXPECT_EQ(done.capturedOutput, "end\n");

  o.standardOutput = StreamMode::Null;
  EXPECT_EQ(run(o).capturedOutput, "");
}

TEST_F(LinuxProcessesTest, WorkingDirectoryAndItsFailure) {
  TempDir dir;
  StartOptions o = shell("pwd");
  o.workingDirectory = dir.path().string();
  // The expected text is the canonical form of the folder, with any symlinks in the temporary path
  // resolved.
  EXPECT_EQ(run(o).capturedOutput, fs::canonical(dir.path()).string() + "\n");

  o.workingDirectory = (dir.path() / "missing").string();
  // A missing working directory makes start itself fail, with the chdir error as its message.
  auto r = processes.start(o);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "chdir " + *o.workingDirectory + ": No such file or directory");
}

TEST_F(LinuxProcessesTest, EnvironmentInheritedOrExactlyAsGiven) {
  ::setenv("VH_PROCESS_TEST", "inherited", 1);
  EXPECT_EQ(run(shell(R"(printf %s "$VH_PROCESS_TEST")")).capturedOutput, "inherited");

  StartOptions o = shell(R"(printf '%s-%s' "$ONLY" "$VH_PROCESS_TEST")");
  // Given an environment, the child gets exactly those entries, so the inherited variable prints
  // empty.
  o.environment = std::vector<std::string>{"ONLY=given"};
  EXPECT_EQ(run(o).capturedOutput, "given-");

  // environment() lists this process's variables, including the one set at run time by setenv.
  auto block = processes.environment();
  EXPECT_NE(std::find(block.begin(), block.end(), "VH_PROCESS_TEST=inherited"), block.end());
}

TEST_F(LinuxProcessesTest, DetachedGetsASessionAndOwnProcessGroupAGroupOnlyWhenAsked) {
  // Fields 5 and 6 of /proc/PID/stat are the process group and the session id; the command
  // name before them is in parentheses.
  const std::string script = R"(s=$(cat /proc/$$/stat); set -- ${s##*)}; echo "$$ $3 $4")";
  // ${s##*)} drops everything up to the last ')', so spaces or parentheses in the command name
  // cannot shift the fields; after set --, $3 and $4 are the process group and the session.
  struct Case {
    bool detached, ownProcessGroup;
    bool leadsGroup, leadsSession;
  };
  // Detaching gives a new session, whose leader also leads a new group, whatever ownProcessGroup
  // says; ownProcessGroup alone gives a group but keeps this test's session.
  const Case cases[] = {
      {true, false, true, true},
      {true, true, true, true},
      {false, true, true, false},
      {false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.detached << c.ownProcessGroup);
    StartOptions o = shell(script);
    o.detached = c.detached;
    o.ownProcessGroup = c.ownProcessGroup;
    std::istringstream words(run(o).capturedOutput);
    pid_t pid = 0, group = 0, session = 0;
    words >> pid >> group >> session;
    ASSERT_NE(pid, 0);
    EXPECT_EQ(group == pid, c.leadsGroup);
    // getsid(0) is this test's own session, which a child that is not detached keeps.
    EXPECT_EQ(session, c.leadsSession ? pid : ::getsid(0));
  }
}

TEST(LookPathTest, SearchesEachFolderForAnExecutableFile) {
  TempDir dir;
  fs::create_directories(dir.path() / "a");
  fs::create_directories(dir.path() / "b");
  // The file in a is not executable, so the search passes over it and finds the copy in b even
  // though a comes first.
  std::ofstream(dir.path() / "a" / "tool") << "not executable";
  dir.copyProgram("/bin/true", "b/tool");
  std::string path = (dir.path() / "a").string() + ":" + (dir.path() / "b").string();
  EXPECT_EQ(lookPathIn("tool", path), (dir.path() / "b" / "tool").string());

  auto missing = lookPathIn("no-such-tool", path);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(),
            "exec: \"no-such-tool\": executable file not found in $PATH");
  // An empty name is an error as well.
  EXPECT_FALSE(lookPathIn("", path));
  // A relative path stays the file it names when a working directory is set for the child.
  EXPECT_EQ(lookPathIn("bin/tool", ""), fs::current_path().string() + "/bin/tool");
  // An absolute name comes back as given, with no search.
  EXPECT_EQ(lookPathIn("/opt/x", ""), "/opt/x");
}

TEST_F(LinuxProcessesTest, MissingProgramIsAStartFailure) {
  StartOptions o;
  o.program = "vh-no-such-program";
  auto r = processes.start(o);
  ASSERT_FALSE(r);
  // A bare name is searched in PATH first, while a name with a slash goes straight to exec, so the
  // two fail with different messages.
  EXPECT_EQ(r.error().message(),
            "exec: \"vh-no-such-program\": executable file not found in $PATH");

  o.program = "/nonexistent/program";
  r = processes.start(o);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "fork/exec /nonexistent/program: No such file or directory");
}

TEST_F(LinuxProcessesTest, TerminateKillsOnceThenReportsTheEnd) {
  StartOptions o;
  o.program = "sleep";
  o.arguments = {"30"};
  auto handle = processes.start(o);
  ASSERT_TRUE(handle);
  // terminate sends SIGKILL, as the wait shows with "killed"; once the end has been seen, a second
  // call is refused.
  EXPECT_TRUE((*handle)->terminate());
  auto done = (*handle)->wait();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->signal, "killed");
  auto again = (*handle)->terminate();
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().message(), "process already finished");
}

TEST_F(LinuxProcessesTest, OpenedHandleTerminatesARunningProcess) {
  StartOptions o;
  o.program = "sleep";
  o.arguments = {"30"};
  auto started = processes.start(o);
  ASSERT_TRUE(started);
  // open gives a second handle to the same pid, and the process can be ended through either one.
  auto opened = processes.open((*started)->pid());
  ASSERT_TRUE(opened);
  EXPECT_EQ((*opened)->pid(), (*started)->pid());
  EXPECT_TRUE((*opened)->terminate());
  EXPECT_EQ((*started)->wait()->signal, "killed");
  EXPECT_FALSE((*opened)->terminate());  // ended: passed over
}

TEST_F(LinuxProcessesTest, OpenRefusesTheProgramItselfAndUnknownIds) {
  // Opening this test's own pid fails, and so does pid 0.
  EXPECT_FALSE(processes.open(static_cast<ProcessId>(::getpid())));
  EXPECT_FALSE(processes.open(0));
  // Above the kernel's largest possible process id.
  EXPECT_FALSE(processes.open(4194305));
}

// A zombie's /proc entry stays until it is reaped.
bool gone(pid_t pid) {
  // Polls up to 500 times at 10 ms each, about 5 seconds, before it gives up.
  for (int i = 0; i < 500; ++i) {
    if (!exists(pid)) return true;
    ::usleep(10000);
  }
  return false;
}

TEST_F(LinuxProcessesTest, EndedChildrenAreReapedWhileTheirHandlesStayValid) {
  StartOptions o = shell("echo done; exit 4");
  auto held = processes.start(o);
  ASSERT_TRUE(held);
  pid_t pid = static_cast<pid_t>((*held)->pid());
  // The child is never waited on here, yet it must leave /proc, so LinuxProcesses must reap ended
  // children while keeping their result for the handle.
  EXPECT_TRUE(gone(pid)) << "still a zombie";
  // The handle still tells the end, and never signals whatever process gets the id next.
  auto again = (*held)->terminate();
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().message(), "process already finished");
  // After the reap, wait still returns exit code 4 and the captured output.
  auto done = (*held)->wait();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->exitCode, 4);
  EXPECT_EQ(done->capturedOutput, "done\n");

  // A dropped handle of a running child leaves no zombie either.
  StartOptions sleeper;
  sleeper.program = "sleep";
  sleeper.arguments = {"30"};
  auto dropped = processes.start(sleeper);
  ASSERT_TRUE(dropped);
  pid_t second = static_cast<pid_t>((*dropped)->pid());
  // The handle is dropped while the child still runs; the child is then killed from outside and
  // must still be reaped.
  dropped->reset();
  ::kill(second, SIGKILL);
  EXPECT_TRUE(gone(second));
}

TEST_F(LinuxProcessesTest, EndByImageNameSignalsEveryMatchAndNothingElse) {
  TempDir dir;
  // The pid in the name keeps it unique on the machine, so the end by name reaches only this
  // test's copies.
  std::string name = "vh-sleeper-" + std::to_string(::getpid());
  StartOptions o;
  o.program = dir.copyProgram("/bin/sleep", name);
  o.arguments = {"30"};
  auto a = processes.start(o), b = processes.start(o);
  StartOptions other;
  other.program = "sleep";
  other.arguments = {"30"};
  auto bystander = processes.start(other);
  ASSERT_TRUE(a && b && bystander);

  // false asks for the polite signal: both copies end by SIGTERM, reported as "terminated", while
  // the plain sleep keeps running.
  processes.endByImageName(name, false);
  EXPECT_EQ((*a)->wait()->signal, "terminated");
  EXPECT_EQ((*b)->wait()->signal, "terminated");
  EXPECT_TRUE((*bystander)->terminate());  // still running until now
}

TEST_F(LinuxProcessesTest, EndByNameKnowsScriptsAndIgnoresCaseAndExe) {
  TempDir dir;
  std::string tag = std::to_string(::getpid());
  // A script run by a named interpreter: its process is "sh", its script names it.
  fs::path script = dir.path() / ("vh-job-" + tag + ".sh");
  std::ofstream(script) << "while sleep 1; do :; done\n";
  StartOptions interpreted;
  interpreted.program = "sh";
  interpreted.arguments = {script.string()};
  // A program under a name of its own, ended by the name a Windows workspace file writes.
  StartOptions renamed;
  renamed.program = dir.copyProgram("/bin/sleep", "vh-Upper-" + tag);
  renamed.arguments = {"30"};
  // The same interpreter running code given inline: no script, so never matched.
  StartOptions inlineCode = shell("while sleep 1; do :; done", {script.string()});
  auto a = processes.start(interpreted), b = processes.start(renamed),
       bystander = processes.start(inlineCode);
  ASSERT_TRUE(a && b && bystander);

  // Matching ignores case and a trailing .exe: VH-JOB...SH matches the script, and vh-upper...exe
  // matches the copy named vh-Upper.
  processes.endByImageName("VH-JOB-" + tag + ".SH", false);
  processes.endByImageName("vh-upper-" + tag + ".exe", false);
  EXPECT_EQ((*a)->wait()->signal, "terminated");
  EXPECT_EQ((*b)->wait()->signal, "terminated");
  // The inline-code shell gets the script path only as $1 after -c, which names no script, so it
  // survives.
  EXPECT_TRUE((*bystander)->terminate());  // still running until now
}

TEST_F(LinuxProcessesTest, ForcedEndReachesProgramsThatIgnoreThePoliteOne) {
  TempDir dir;
  std::string name = "vh-stubborn-" + std::to_string(::getpid());
  StartOptions o = shell("trap '' TERM; while sleep 1; do :; done");
  // The program is swapped for a uniquely named copy of sh, keeping the -c arguments; trap '' TERM
  // makes it ignore SIGTERM.
  o.program = dir.copyProgram("/bin/sh", name);
  auto stubborn = processes.start(o);
  ASSERT_TRUE(stubborn);
  // true forces the end, which the wait reports as "killed".
  processes.endByImageName(name, true);
  EXPECT_EQ((*stubborn)->wait()->signal, "killed");
}

// Runs in three roles: the test itself, and two copies of this test program under a name of
// their own (one that waits to be ended, one that ends every process of that name).
TEST_F(LinuxProcessesTest, EndByImageNameSparesTheProgramItself) {
  // Unset in the normal test run; set only in the copies this test starts.
  const char* role = std::getenv("VH_END_BY_NAME_ROLE");
  std::string own = processes.ownExecutablePath();
  std::string ownName = fs::path(own).filename().string();
  if (role && std::string(role) == "sleeper") {
    ::pause();
    return;
  }
  if (role && std::string(role) == "ender") {
    // The ender ends every process with its own name, forced, and then prints to show that it
    // spared itself.
    processes.endByImageName(ownName, true);
    std::printf("still here\n");
    return;
  }
  EXPECT_EQ(processImageName(::getpid()), ownName);

  TempDir dir;
  StartOptions copy;
  copy.program = dir.copyProgram(own, "vh-self-" + std::to_string(::getpid()));
  // The filter makes the copy run only this test, in the role its environment names.
  copy.arguments = {"--gtest_filter=LinuxProcessesTest.EndByImageNameSparesTheProgramItself"};
  copy.environment = processes.environment();
  // The copy gets this process's environment plus the role, and that last entry is then swapped
  // for the ender's.
  copy.environment->push_back("VH_END_BY_NAME_ROLE=sleeper");
  auto sleeper = processes.start(copy);
  ASSERT_TRUE(sleeper);
  copy.environment->back() = "VH_END_BY_NAME_ROLE=ender";
  copy.standardOutput = StreamMode::Capture;
  auto ender = run(copy);
  EXPECT_TRUE(ender.success()) << ender.failureText();
  EXPECT_NE(ender.capturedOutput.find("still here"), std::string::npos);
  // The sleeper shares the ender's name, so the ender's forced end kills it.
  EXPECT_EQ((*sleeper)->wait()->signal, "killed");
}

}  // namespace
}  // namespace vh::os
