// Workspaces of real programs on the three-monitor test desktop: activation starts them, window
// alignment places their windows, teardown ends them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/x11/engine/engine_on_x11.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using x11test::ChildProcess;
using x11test::frameGeometry;
using x11test::Geometry;
using x11test::waitForClient;
using x11test::waitUntil;

TEST_F(EngineOnX11, WindowsLandOnTheirMonitorsAndTeardownEndsTheirPrograms) {
  // Monitors in the program's numbering: 1 MAIN at (1920, 0), 2 LEFT at (0, 0), 3 RIGHT at
  // (4480, 0).
  auto ws = workspace({
      step(1, "application", x11test::testWindowProgram(),
           {"--title", "alpha window", "--x", "30", "--y", "30", "--width", "300", "--height",
            "200"},
           WindowRules{"", 2, 100, 50, 800, 500}),
      step(2, "application", "xterm", {"-T", "beta term"}, WindowRules{"", 3, 10, 20, 600, 400}),
  });
  ASSERT_TRUE(activate(ws));
  auto filed = manager.filedProcessIds("x11");
  ASSERT_GE(filed.size(), 2u);
  pid_t alpha = static_cast<pid_t>(filed[0]), beta = static_cast<pid_t>(filed[1]);
  Window alphaWindow = waitForClient(alpha, 10s), betaWindow = waitForClient(beta, 10s);
  ASSERT_NE(alphaWindow, 0u);
  ASSERT_NE(betaWindow, 0u);

  auto placed = [&] {
    Geometry term = frameGeometry(betaWindow);
    // xterm sizes itself in whole character cells, so its size may come out a little smaller.
    return frameGeometry(alphaWindow) == Geometry{100, 50, 800, 500} && term.x == 4490 &&
           term.y == 20 && term.width <= 600 && term.width > 580 && term.height <= 400 &&
           term.height > 370;
  };
  EXPECT_TRUE(waitUntil(placed, 20s));
  manager.waitForTasks();  // the re-placements keep it there
  EXPECT_TRUE(placed()) << frameGeometry(alphaWindow).x << "," << frameGeometry(betaWindow).x;
  // Each program is filed when started and again when its window was found.
  EXPECT_EQ(manager.filedProcessIds("x11").size(), 4u);

  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  EXPECT_TRUE(waitUntil([&] { return !running(alpha) && !running(beta); }));
  EXPECT_EQ(manager.ActiveWorkspace(), nullptr);
}

TEST_F(EngineOnX11, FailingSynchronousCommandFailsTheActivationWithItsEmptyErrorText) {
  auto ws = workspace({step(1, "background_process", "sh", {"-c", "exit 1"})});
  ws->LaunchSequence[0].WaitForCompletion = true;
  auto r = activate(ws);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(),
            "failed executing launch step 1: blocking background step failed: exit status 1 "
            "(stderr: )");
  EXPECT_EQ(manager.ActiveWorkspace(), nullptr);
}

TEST_F(EngineOnX11, KillProcessRuleEndsAProgramByItsFileName) {
  // A copy under a name of its own, so no other test program on this machine is touched.
  auto folder = std::filesystem::temp_directory_path() / ("vh-x11-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  auto program = folder / "vh-kill-target";
  std::filesystem::copy_file(x11test::testWindowProgram(), program,
                             std::filesystem::copy_options::overwrite_existing);
  ChildProcess target({program.string(), "--title", "to be closed"});
  ASSERT_NE(waitForClient(target.pid()), 0u);

  TeardownStep rule;
  rule.Type = "kill_process";
  rule.ProcessName = program.string();  // reduced to its file name
  ASSERT_TRUE(activate(workspace({}, {rule})));
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  EXPECT_TRUE(waitUntil([&] { return !target.running(); }));
  std::filesystem::remove_all(folder);
}

TEST_F(EngineOnX11, CloseStepEndsAStubbornScriptByItsWindowsStyleName) {
  // A script run by its interpreter that ignores the polite request: the forced one ends it.
  auto folder = std::filesystem::temp_directory_path() / ("vh-x11-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string name = "vh-stubborn-" + std::to_string(getpid());
  std::ofstream(folder / name) << "trap '' TERM\nwhile :; do sleep 1; done\n";
  ChildProcess stubborn({"sh", (folder / name).string()});
  ASSERT_TRUE(waitUntil([&] { return running(stubborn.pid()); }));

  auto close = step(1, "close_application",
                    "C:\\Tools\\VH-Stubborn-" + std::to_string(getpid()) + ".EXE", {});
  ASSERT_TRUE(activate(workspace({close})));
  EXPECT_TRUE(waitUntil([&] { return !stubborn.running(); }));
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  std::filesystem::remove_all(folder);
}

TEST_F(EngineOnX11, AStartedProgramThatEndsIsReapedWhileItStaysFiled) {
  ASSERT_TRUE(activate(workspace({step(1, "application", "sh", {"-c", "exit 0"})})));
  auto filed = manager.filedProcessIds("x11");
  ASSERT_EQ(filed.size(), 1u);
  auto pid = static_cast<pid_t>(filed[0]);
  // Gone from the process table, not waiting as a zombie until teardown.
  EXPECT_TRUE(waitUntil([&] { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }));
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  EXPECT_NE(
      std::find(lines.begin(), lines.end(),
                "[WorkspaceManager] Forcefully cleaning up spawned PID " + std::to_string(pid)),
      lines.end());
}

TEST_F(EngineOnX11, UrlStepPlacesTheWindowWithTheMatchingTitleAndFilesItsOwner) {
  // The "browser" is a helper that opens a window titled after the page.
  auto ws = workspace({step(
      1, "url", "sh",
      {"-c", "exec \"$0\" --title 'Release Notes - Helper Browser'", x11test::testWindowProgram()},
      WindowRules{"release notes", 1, 200, 100, 640, 480})});
  ASSERT_TRUE(activate(ws));
  ASSERT_TRUE(waitUntil(
      [&] {
        for (Window w : x11test::clientWindows())
          if (frameGeometry(w) == Geometry{2120, 100, 640, 480}) return true;
        return false;
      },
      20s));
  manager.waitForTasks();
  auto filed = manager.filedProcessIds("x11");
  ASSERT_EQ(filed.size(), 1u);
  pid_t owner = static_cast<pid_t>(filed[0]);
  EXPECT_TRUE(running(owner));
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  EXPECT_TRUE(waitUntil([&] { return !running(owner); }));
}

}  // namespace
}  // namespace vh
