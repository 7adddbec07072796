/*
 * Checks how the engine's desktop app is started and how the engine's status is asked. A fake
 * process table records each start and replays scripted outcomes. GatedProcesses holds a started
 * process until it is released or terminated, which keeps a `docker info` in flight: tests can
 * then see concurrent callers share it, and see one that hangs cut off at the time limit. The
 * checker may first ask the engine through an injected probe, and runs `docker info` only when
 * that probe cannot tell.
 */
#include "app/services/docker.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

#include "base/files.h"
#include "tests/fakes/fake_processes.h"
#include "tests/fakes/fake_services.h"
#include "tests/unit/app/core/app_fixture.h"
#include "tests/unit/support/test_log.h"

namespace fs = std::filesystem;

namespace vh {
namespace {

using testing::FakeProcesses;
using testing::LogCollector;
using testing::ProgramScript;
using testing::TempFolder;

constexpr const char* kAttempt = "[SYSTEM] Attempting to auto-start Docker Desktop...";
constexpr const char* kSpawned =
    "[SYSTEM] Docker Desktop process spawned successfully in the background. Waiting for "
    "services to initialize...";

// Docker Desktop's start as a platform gives it, for an executable at `path`.
os::StartOptions dockerDesktopAt(std::string path) {
  os::StartOptions start;
  start.program = std::move(path);
  start.detached = true;
  start.hiddenWindow = true;
  start.ownProcessGroup = true;
  // The test below checks that these flags reach the recorded start unchanged.
  return start;
}

ProgramScript startFailure(std::string text) {
  ProgramScript script;
  // The start itself fails with this text, so no exit code is ever reported.
  script.startError = std::move(text);
  return script;
}

// A process table whose processes end only when the test releases them or they are ended, to
// hold a `docker info` in flight.
class GatedProcesses final : public os::Processes {
 public:
  ~GatedProcesses() override {
    // The checker's waiter may still hold a handle for a moment after answering.
    std::unique_lock lock(mu_);
    // Handles refer back to this table's mutex and counters, so the table must outlive every one
    // of them.
    changed_.wait(lock, [&] { return liveHandles_ == 0; });
  }
  void release() {
    std::lock_guard lock(mu_);
    released_ = true;
    changed_.notify_all();
  }
  size_t startCount() const {
    std::lock_guard lock(mu_);
    return starts_;
  }
  size_t terminations() const {
    std::lock_guard lock(mu_);
    return terminations_;
  }

  Result<std::unique_ptr<os::ProcessHandle>> start(const os::StartOptions&) override {
    std::lock_guard lock(mu_);
    ++starts_;
    // Each handle counts as live until its destructor runs.
    ++liveHandles_;
    return std::make_unique<Handle>(*this);
  }
  Result<std::unique_ptr<os::ProcessHandle>> open(os::ProcessId) override { return fail("no"); }
  void endByImageName(const std::string&, bool) override {}
  std::vector<std::string> environment() override { return {}; }
  std::string ownExecutablePath() override { return ""; }

 private:
  struct Handle final : os::ProcessHandle {
    explicit Handle(GatedProcesses& table) : table(table) {}
    ~Handle() override {
      std::lock_guard lock(table.mu_);
      --table.liveHandles_;
      table.changed_.notify_all();
    }
    os::ProcessId pid() const override { return 1; }
    Result<os::Completion> wait() override {
      std::unique_lock lock(table.mu_);
      // This blocks until release or terminate sets released_, then reports a default completion,
      // which the checker reads as running.
      table.changed_.wait(lock, [&] { return table.released_; });
      return os::Completion{};
    }
    Result<void> terminate() override {
      std::lock_guard lock(table.mu_);
      ++table.terminations_;
      // Termination also releases the gate, so a checker that gives up at its limit unblocks its
      // own waiting thread.
      table.released_ = true;
      table.changed_.notify_all();
      return {};
    }
    GatedProcesses& table;
  };

  mutable std::mutex mu_;
  std::condition_variable changed_;
  // Once set, this stays set, so every later wait returns at once.
  bool released_ = false;
  size_t starts_ = 0;
  size_t terminations_ = 0;
  // The destructor waits until this count returns to zero.
  size_t liveHandles_ = 0;
};

TEST(DockerTest, StartDockerWithoutDockerDesktopReportsItMissing) {
  FakeProcesses processes;
  LogCollector log;
  // The path does not exist, so nothing is started and the log names the path.
  EXPECT_EQ(StartDocker(processes, log.sink(), dockerDesktopAt("/nonexistent/docker-desktop")),
            "Docker Desktop executable not found");
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{kAttempt,
                                      "[ERROR] Docker Desktop not found at standard path: "
                                      "/nonexistent/docker-desktop"}));
  EXPECT_TRUE(processes.starts().empty());
}

TEST(DockerTest, StartDockerSpawnsItInTheBackground) {
  TempFolder temp;
  std::string desktop = (temp.path() / "docker-desktop").string();
  ASSERT_TRUE(writeFileAtomically(desktop, "#!/bin/sh\n"));
  FakeProcesses processes;
  LogCollector log;
  EXPECT_EQ(StartDocker(processes, log.sink(), dockerDesktopAt(desktop)), "Success");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{kAttempt, kSpawned}));
  auto starts = processes.starts();
  ASSERT_EQ(starts.size(), 1u);
  const auto& started = starts[0];
  EXPECT_EQ(started.program, desktop);
  EXPECT_TRUE(started.arguments.empty());
  EXPECT_TRUE(started.hiddenWindow);
  EXPECT_TRUE(started.detached);
  EXPECT_TRUE(started.ownProcessGroup);

  // When the program is scripted to fail at start, StartDocker returns the error text itself and
  // logs it.
  processes.script(desktop, startFailure("fork/exec " + desktop + ": permission denied"));
  LogCollector failed;
  EXPECT_EQ(StartDocker(processes, failed.sink(), dockerDesktopAt(desktop)),
            "fork/exec " + desktop + ": permission denied");
  EXPECT_TRUE(failed.contains("[ERROR] Failed to start Docker Desktop: fork/exec " + desktop +
                              ": permission denied"));
}

TEST(DockerTest, StatusFollowsTheExitOfDockerInfo) {
  struct Case {
    ProgramScript script;
    const char* answer;
  } cases[] = {
      {ProgramScript{}, "Running"},
      {ProgramScript{std::nullopt, 1, "Cannot connect to the Docker daemon"}, "Not Running"},
      {startFailure("exec: \"docker\": executable file not found in $PATH"), "Not Running"},
  };
  // Exit zero means running, while a non-zero exit or a failed start means not running. Each check
  // runs `docker info` once, hidden.
  for (const auto& c : cases) {
    FakeProcesses processes;
    processes.script("docker", c.script);
    DockerStatusChecker checker(processes);
    EXPECT_EQ(checker.CheckDockerStatus(), c.answer);
    ASSERT_EQ(processes.starts().size(), 1u);
    EXPECT_EQ(processes.starts()[0].arguments, std::vector<std::string>{"info"});
    EXPECT_TRUE(processes.starts()[0].hiddenWindow);
    // A console program: no console window at all, whatever the default terminal.
    EXPECT_TRUE(processes.starts()[0].noConsoleWindow);
  }
}

TEST(DockerTest, AnEngineAnsweringDirectlyStartsNoDockerInfo) {
  struct Case {
    std::optional<bool> direct;
    const char* answer;
    size_t dockerInfoRuns;
  } cases[] = {
      {true, "Running", 0},
      {false, "Not Running", 0},
      {std::nullopt, "Running", 1},  // only the docker program can tell
  };
  for (const auto& c : cases) {
    FakeProcesses processes;
    // The probe receives the checker's limit. A true or false answer is final; only nullopt falls
    // back to `docker info`.
    std::chrono::milliseconds askedWith{0};
    DockerStatusChecker checker(processes, std::chrono::milliseconds(1500),
                                [&](std::chrono::milliseconds limit) {
                                  askedWith = limit;
                                  return c.direct;
                                });
    EXPECT_EQ(checker.CheckDockerStatus(), c.answer);
    EXPECT_EQ(processes.starts().size(), c.dockerInfoRuns);
    EXPECT_EQ(askedWith, std::chrono::milliseconds(1500));
  }
}

TEST(DockerTest, WithoutTheDockerProgramTheEngineIsNotRunningWhateverItAnswers) {
  FakeProcesses processes;
  // Without the program on the path, the answer is not running, and neither the probe is asked nor
  // anything started.
  processes.removeFromPath("docker");
  bool asked = false;
  DockerStatusChecker checker(processes, DockerStatusChecker::defaultLimit,
                              [&](std::chrono::milliseconds) {
                                asked = true;
                                return std::optional<bool>(true);
                              });
  EXPECT_EQ(checker.CheckDockerStatus(), "Not Running");
  EXPECT_FALSE(asked);
  EXPECT_TRUE(processes.starts().empty());
}

TEST(DockerTest, ConcurrentChecksShareOneDockerInfo) {
  GatedProcesses processes;
  DockerStatusChecker checker(processes);
  std::vector<std::string> answers(4);
  std::vector<std::thread> callers;
  callers.emplace_back([&] { answers[0] = checker.CheckDockerStatus(); });
  while (processes.startCount() == 0) std::this_thread::yield();
  for (size_t i = 1; i < answers.size(); ++i)
    callers.emplace_back([&, i] { answers[i] = checker.CheckDockerStatus(); });
  while (checker.callersWaiting() < answers.size()) std::this_thread::yield();
  processes.release();
  for (auto& t : callers) t.join();

  // One start for four callers shows that they shared a single in-flight check.
  EXPECT_EQ(processes.startCount(), 1u);
  EXPECT_EQ(answers, std::vector<std::string>(4, "Running"));
  // The answer is not kept: the next check asks again.
  EXPECT_EQ(checker.CheckDockerStatus(), "Running");
  EXPECT_EQ(processes.startCount(), 2u);
}

TEST(DockerTest, ADockerInfoThatHangsIsEndedAtTheLimitAndCountsAsNotRunning) {
  GatedProcesses processes;
  // Nothing releases the gate, so the 20 ms limit ends the process with exactly one termination
  // and leaves no caller waiting.
  DockerStatusChecker checker(processes, std::chrono::milliseconds(20));
  EXPECT_EQ(checker.CheckDockerStatus(), "Not Running");
  EXPECT_EQ(processes.terminations(), 1u);
  EXPECT_EQ(checker.callersWaiting(), 0u);
}

TEST(DockerTest, AutoStartStartsDockerDesktopOnlyWhenTheEngineIsDown) {
  FakeProcesses processes;
  DockerStatusChecker checker(processes);
  LogCollector running;
  // The default fake lets `docker info` succeed, so auto-start only logs that the engine is
  // already running and never looks for the app.
  runDockerAutoStart(checker, processes, running.sink(),
                     dockerDesktopAt("/nonexistent/docker-desktop"));
  EXPECT_EQ(running.lines(),
            std::vector<std::string>{"[SYSTEM] Auto-start Docker is enabled. Docker services are "
                                     "already running."});

  // An exit code of 1 makes the engine count as down, so auto-start tries the app and reports that
  // its path is missing.
  processes.script("docker", ProgramScript{std::nullopt, 1, ""});
  LogCollector down;
  runDockerAutoStart(checker, processes, down.sink(),
                     dockerDesktopAt("/nonexistent/docker-desktop"));
  EXPECT_EQ(down.lines(),
            (std::vector<std::string>{kAttempt,
                                      "[ERROR] Docker Desktop not found at standard path: "
                                      "/nonexistent/docker-desktop"}));
}

}  // namespace
}  // namespace vh
