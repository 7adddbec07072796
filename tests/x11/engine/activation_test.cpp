// Workspaces of real programs on the three-monitor test desktop: activation starts them, window
// alignment places their windows, teardown ends them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/manager.h"
#include "os/linux/desktop.h"
#include "os/linux/launch_conventions.h"
#include "os/linux/processes.h"
#include "tests/fakes/fake_services.h"
#include "tests/x11/support/x_session.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using x11test::ChildProcess;
using x11test::frameGeometry;
using x11test::Geometry;
using x11test::waitForClient;
using x11test::waitUntil;

// The real desktop, processes and clock; the services these steps never use are fakes.
struct RealPlatform {
  os::LinuxDesktop desktop;
  os::LinuxProcesses processes;
  testing::FakeShell shell;
  testing::FakeProbe probe;
  testing::FakeIcons icons;
  testing::FakeHotkeys hotkeys;
  SystemClock clock;
  testing::FakeHealthProbes health;
  os::LinuxLaunchConventions conventions;
  testing::FakeUserFiles files;
  testing::FakeDockerDesktop docker;
  os::Platform platform() {
    return {desktop, shell,  processes,   probe, icons, hotkeys,
            clock,   health, conventions, files, docker};
  }
};

LaunchStep step(int64_t number, std::string type, std::string executable,
                std::vector<std::string> arguments,
                std::optional<WindowRules> rules = std::nullopt) {
  LaunchStep s;
  s.Step = number;
  s.Type = std::move(type);
  s.Executable = std::move(executable);
  s.Arguments = List<std::string>(std::move(arguments));
  s.WindowRules = std::move(rules);
  return s;
}

std::shared_ptr<Workspace> workspace(std::vector<LaunchStep> steps,
                                     std::vector<TeardownStep> rules = {}) {
  auto ws = std::make_shared<Workspace>();
  ws->WorkspaceID = "x11";
  ws->Name = "Real windows";
  ws->LaunchSequence = List<LaunchStep>(std::move(steps));
  ws->TeardownSequence = List<TeardownStep>(std::move(rules));
  return ws;
}

// Running, as opposed to gone or ended and waiting to be reaped.
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

class EngineOnX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    manager.SetOnLog([this](const std::string& line) {
      std::lock_guard lock(mu);
      lines.push_back(line);
    });
  }
  Result<void> activate(std::shared_ptr<const Workspace> ws) {
    return manager.ActivateWorkspace(Cancellation::background(), std::move(ws));
  }

  RealPlatform real;
  WorkspaceManager manager{real.platform()};
  std::mutex mu;
  std::vector<std::string> lines;
};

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
  // Layout capture lists only what the user sees.
  ASSERT_TRUE(waitUntil([&] {
    auto visible = os::GetVisibleWindows(real.desktop, "");
    return visible && std::none_of(visible->begin(), visible->end(), [](const auto& w) {
             return w.Title.find("notes") != std::string::npos;
           });
  }));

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
