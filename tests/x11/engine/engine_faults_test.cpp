// Real programs misbehaving: one that ignores SIGTERM, one that exits at once, a window that
// closes before it is placed, and fifty activations requested back to back.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <future>

#include "base/files.h"
#include "tests/x11/engine/engine_on_x11.h"

namespace vh {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using x11test::ChildProcess;
using x11test::waitForClient;
using x11test::waitUntil;

// A private folder for programs under names of their own, so no other process is touched.
class ProgramFolder {
 public:
  ProgramFolder()
      : path_(fs::temp_directory_path() / ("vh-x11-faults-" + std::to_string(getpid()))) {
    fs::create_directories(path_);
  }
  ~ProgramFolder() { fs::remove_all(path_); }
  // A copy of the shell under a name of its own (so ending by name finds it by its executable);
  // run with stubbornScript() it ignores SIGTERM and runs until killed.
  std::string stubbornProgram(const std::string& name) const {
    fs::path program = path_ / name;
    fs::copy_file(fs::canonical("/bin/sh"), program, fs::copy_options::overwrite_existing);
    return program.string();
  }
  // Leaves `ready` once the signal is ignored.
  static std::vector<std::string> stubbornScript(const std::string& ready) {
    return {"-c", "trap '' TERM; touch '" + ready + "'; while :; do sleep 0.1; done"};
  }

 private:
  fs::path path_;
};

// The ids of running processes whose command line holds `text` as one argument.
std::vector<pid_t> processesWithArgument(const std::string& text) {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string cmdline = vh::readWholeFile(entry.path() / "cmdline").value_or("");
    std::string argument;
    for (size_t start = 0, end; start < cmdline.size(); start = end + 1) {
      end = cmdline.find('\0', start);
      if (end == std::string::npos) end = cmdline.size();
      if (cmdline.compare(start, end - start, text) == 0 && running(std::stoi(name)))
        found.push_back(std::stoi(name));
    }
  }
  return found;
}

TEST_F(EngineOnX11, ProgramsIgnoringSigtermAreEndedByTeardown) {
  ProgramFolder folder;
  // One named by a kill_process rule and one the workspace started itself.
  std::string namedProgram = folder.stubbornProgram("vh-stubborn-named");
  std::string startedProgram = folder.stubbornProgram("vh-stubborn-started");
  std::vector<std::string> namedCommand = {namedProgram};
  for (auto& argument : ProgramFolder::stubbornScript(namedProgram + ".ready"))
    namedCommand.push_back(argument);
  ChildProcess named(namedCommand);
  TeardownStep rule;
  rule.Type = "kill_process";
  rule.ProcessName = "vh-stubborn-named";
  ASSERT_TRUE(activate(workspace({step(1, "application", startedProgram,
                                       ProgramFolder::stubbornScript(startedProgram + ".ready"))},
                                 {rule})));
  auto filed = manager.filedProcessIds("x11");
  ASSERT_EQ(filed.size(), 1u);
  pid_t started = static_cast<pid_t>(filed[0]);
  ASSERT_TRUE(waitUntil([&] {
    return fs::exists(namedProgram + ".ready") && fs::exists(startedProgram + ".ready");
  }));
  // Both really ignore the polite signal.
  ::kill(named.pid(), SIGTERM);
  ::kill(started, SIGTERM);
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(named.running() && running(started));

  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  EXPECT_TRUE(waitUntil([&] { return !named.running() && !running(started); }, 5s))
      << "named running: " << named.running() << ", started running: " << running(started);
}

TEST_F(EngineOnX11, AStepProgramThatExitsAtOnceLeavesNothingToHoldUpTeardown) {
  // With window rules its window search starts; teardown ends the search too.
  ASSERT_TRUE(
      activate(workspace({step(1, "application", "true", {}, WindowRules{"", 1, 0, 0, 400, 300}),
                          step(2, "background_process", "false", {})})));
  auto filed = manager.filedProcessIds("x11");
  ASSERT_EQ(filed.size(), 1u);
  EXPECT_TRUE(waitUntil([&] { return !running(static_cast<pid_t>(filed[0])); }));
  auto began = std::chrono::steady_clock::now();
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  manager.waitForTasks();
  // Far below the 15 s a window search may otherwise last.
  EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
  EXPECT_EQ(manager.ActiveWorkspace(), nullptr);
}

TEST_F(EngineOnX11, AWindowThatClosesBeforeItIsPlacedIsPassedOver) {
  ASSERT_TRUE(activate(
      workspace({step(1, "application", x11test::testWindowProgram(), {"--title", "gone soon"},
                      WindowRules{"gone soon", 2, 100, 50, 800, 500})})));
  auto filed = manager.filedProcessIds("x11");
  ASSERT_FALSE(filed.empty());
  pid_t owner = static_cast<pid_t>(filed[0]);
  // Closed the moment it is mapped: the search may meet it, or meet it gone mid-placement.
  ASSERT_NE(waitForClient(owner, 10s), 0u);
  ::kill(owner, SIGKILL);
  EXPECT_TRUE(waitUntil([&] { return !running(owner); }));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  manager.waitForTasks();
  EXPECT_TRUE(waitUntil([&] { return x11test::clientWindows().empty(); }));
}

TEST_F(EngineOnX11, FiftyActivationsBackToBackLeaveOnlyTheLastOnesProgram) {
  // Each starts a program marked with its number (sleep accepts a fraction), then opens nothing
  // else; the requests come faster than the activations finish.
  constexpr int count = 50;
  auto marker = [](int i) { return fmt::format("3600.{:03}", i); };
  std::vector<std::future<Result<void>>> runs;
  for (int i = 0; i < count; ++i) {
    auto ws = workspace({step(1, "application", "sleep", {marker(i)}),
                         step(2, "background_process", "sleep", {"0.02"})},
                        {}, "rapid" + std::to_string(i));
    ws->LaunchSequence[1].WaitForCompletion = true;
    runs.push_back(std::async(std::launch::async, [this, ws] { return activate(ws); }));
    ASSERT_TRUE(waitUntil([&] { return manager.activationsRequested() == uint64_t(i + 1); }));
  }
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(runs[i].wait_for(60s), std::future_status::ready) << "activation " << i;
    auto result = runs[i].get();
    EXPECT_TRUE(result || isActivationReplaced(result.error())) << result.error().message();
    if (i == count - 1) {
      EXPECT_TRUE(result);
    }
  }
  ASSERT_NE(manager.ActiveWorkspace(), nullptr);
  EXPECT_EQ(manager.ActiveWorkspace()->WorkspaceID, "rapid49");
  for (int i = 0; i + 1 < count; ++i)
    EXPECT_TRUE(waitUntil([&] { return processesWithArgument(marker(i)).empty(); }, 5s))
        << "a program of activation " << i << " survived";
  ASSERT_EQ(processesWithArgument(marker(count - 1)).size(), 1u);

  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  EXPECT_TRUE(waitUntil([&] { return processesWithArgument(marker(count - 1)).empty(); }, 5s));
}

}  // namespace
}  // namespace vh
