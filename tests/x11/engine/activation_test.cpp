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
  auto started = startedPrograms(manager, "x11");
  ASSERT_EQ(started.size(), 2u);
  pid_t alpha = started[0], beta = started[1];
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

// Programs that restore their own last position move the window once it is shown; a move in
// the first seconds after the placement, after both re-placements, is undone by the hold.
TEST_F(EngineOnX11, AWindowMovedAwaySoonAfterItsPlacementIsPutBack) {
  auto ws = workspace({step(1, "application", x11test::testWindowProgram(),
                            {"--title", "restless window", "--x", "30", "--y", "30"},
                            WindowRules{"", 2, 100, 50, 640, 400})});
  ASSERT_TRUE(activate(ws));
  auto filed = manager.filedProcessIds("x11");
  ASSERT_FALSE(filed.empty());
  Window w = waitForClient(static_cast<pid_t>(filed[0]), 10s);
  ASSERT_NE(w, 0u);
  auto logged = [&](const std::string& text) {
    std::lock_guard lock(mu);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  };
  auto placed = [&] { return frameGeometry(w) == Geometry{100, 50, 640, 400}; };
  ASSERT_TRUE(waitUntil([&] { return logged("(1000ms check)") && placed(); }, 10s));

  // Without --sync: the window may be back before xdotool would see it arrive.
  x11test::xdotool({"windowmove", std::to_string(w), "700", "600"});
  EXPECT_TRUE(waitUntil([&] { return logged("Put back HWND") && placed(); }, 10s))
      << frameGeometry(w).x << "," << frameGeometry(w).y;
  manager.waitForTasks();
  EXPECT_TRUE(placed());
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
}

TEST_F(EngineOnX11, MinimisedWindowAndWindowOnAnotherDesktopAreRestoredHereAndPlaced) {
  x11test::TestWindow minimised({.title = "minimised notes", .x = 200, .y = 200});
  x11test::TestWindow elsewhere({.title = "elsewhere notes", .x = 300, .y = 300});
  std::string minimisedId = std::to_string(minimised.window()),
              elsewhereId = std::to_string(elsewhere.window());
  x11test::xdotool({"windowminimize", "--sync", minimisedId});
  x11test::xdotool({"set_desktop_for_window", elsewhereId, "1"});
  ASSERT_TRUE(waitUntil([&] {
    return x11test::hasWmState(minimised.window(), "_NET_WM_STATE_HIDDEN") &&
           x11test::xdotool({"get_desktop_for_window", elsewhereId}) == "1\n";
  }));
  x11test::TestWindow maximised({.title = "maximised notes", .x = 400, .y = 300});
  x11test::maximize(maximised.window());
  x11test::TestWindow keptAbove({.title = "kept above notes", .x = 500, .y = 400});
  x11test::addWmState(keptAbove.window(), "_NET_WM_STATE_ABOVE");
  // Layout capture records each as it stands: minimised, on the second desktop, maximised, kept
  // above.
  auto stateOf = [](const std::vector<os::CapturedWindow>& windows, const std::string& title) {
    auto it = std::find_if(windows.begin(), windows.end(),
                           [&](const auto& w) { return w.Title == title; });
    return it == windows.end() ? std::pair{os::CapturedState::normal, int64_t{-1}}
                               : std::pair{it->State, it->VirtualDesktop};
  };
  ASSERT_TRUE(waitUntil([&] {
    auto visible =
        os::GetVisibleWindows(real.desktop, "").value_or(std::vector<os::CapturedWindow>{});
    return stateOf(visible, "minimised notes") ==
               std::pair{os::CapturedState::minimised, int64_t{1}} &&
           stateOf(visible, "elsewhere notes") ==
               std::pair{os::CapturedState::normal, int64_t{2}} &&
           stateOf(visible, "maximised notes") ==
               std::pair{os::CapturedState::maximised, int64_t{1}} &&
           x11test::hasWmState(keptAbove.window(), "_NET_WM_STATE_ABOVE");
  }));
  auto visible = os::GetVisibleWindows(real.desktop, "");
  ASSERT_TRUE(visible);
  auto above = std::find_if(visible->begin(), visible->end(),
                            [](const auto& w) { return w.Title == "kept above notes"; });
  ASSERT_NE(above, visible->end());
  EXPECT_TRUE(above->AlwaysOnTop);
  EXPECT_FALSE(above->AllDesktops);
  EXPECT_EQ(above->State, os::CapturedState::normal);

  // Steps whose program opens no window: the rules' titles pick the windows already there.
  auto ws = workspace({
      step(1, "application", "true", {}, WindowRules{"minimised notes", 2, 100, 50, 640, 400}),
      step(2, "application", "true", {}, WindowRules{"elsewhere notes", 3, 10, 20, 600, 500}),
  });
  ASSERT_TRUE(activate(ws));
  auto placed = [&] {
    return frameGeometry(minimised.window()) == Geometry{100, 50, 640, 400} &&
           frameGeometry(elsewhere.window()) == Geometry{4490, 20, 600, 500};
  };
  EXPECT_TRUE(waitUntil(placed, 1s));
  EXPECT_FALSE(x11test::hasWmState(minimised.window(), "_NET_WM_STATE_HIDDEN"));
  // The window came to the user's desktop; the user stayed where they were.
  EXPECT_EQ(x11test::xdotool({"get_desktop_for_window", elsewhereId}), "0\n");
  EXPECT_EQ(x11test::xdotool({"get_desktop"}), "0\n");
  manager.waitForTasks();
  EXPECT_TRUE(placed());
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
