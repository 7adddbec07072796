// Workspaces of native Wayland programs on the three-output test compositor: activation starts
// them, sway places their windows (told in advance), teardown ends them.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "os/desktop.h"
#include "tests/sway/engine/engine_on_sway.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using swaytest::TreeWindow;
using swaytest::waitUntil;

bool at(const TreeWindow& w, int x, int y, int width, int height) {
  return w.x == x && w.y == y && w.width == width && w.height == height;
}

TEST_F(EngineOnSway, TwoNativeProgramsLandOnTheirMonitorsAndTeardownEndsThem) {
  // Monitors in the program's numbering: 1 HEADLESS-1 at (0, 0), 2 HEADLESS-2 at (1920, 0),
  // 3 HEADLESS-3 at (3200, 0).
  auto ws = workspace(
      {
          step(1, "application", swaytest::testWindowProgram(), {"alpha gtk"},
               WindowRules{"", 2, 100, 50, 800, 500}),
          step(2, "application", "foot", {"-T", "beta foot", "sleep", "600"},
               WindowRules{"", 3, 10, 20, 600, 400}),
      },
      {}, "sway");
  ASSERT_TRUE(activate(ws));
  auto filed = manager.filedProcessIds("sway");
  ASSERT_GE(filed.size(), 2u);
  auto alpha = static_cast<pid_t>(filed[0]), beta = static_cast<pid_t>(filed[1]);
  TreeWindow alphaWindow = swaytest::waitForWindow(alpha),
             betaWindow = swaytest::waitForWindow(beta);
  ASSERT_NE(alphaWindow.conId, 0);
  ASSERT_NE(betaWindow.conId, 0);

  auto placed = [&] {
    return at(swaytest::windowOf(alphaWindow.conId), 2020, 50, 800, 500) &&
           at(swaytest::windowOf(betaWindow.conId), 3210, 20, 600, 400);
  };
  EXPECT_TRUE(waitUntil(placed, 10s));
  manager.waitForTasks();  // the re-placements keep them there
  EXPECT_TRUE(placed());
  EXPECT_EQ(swaytest::windowOf(alphaWindow.conId).workspace, "8");
  // Drawn there too: the GTK window's corners on HEADLESS-2, with the empty output beside them.
  auto shot = swaytest::screenshot("HEADLESS-2");
  ASSERT_EQ(shot.width, 1280);
  for (auto [x, y] : {std::pair{100, 50}, {899, 50}, {100, 549}, {899, 549}, {500, 300}})
    EXPECT_EQ(shot.pixel(x, y), swaytest::windowColour) << x << "," << y;
  for (auto [x, y] : {std::pair{99, 50}, {900, 300}, {500, 49}, {500, 550}})
    EXPECT_EQ(shot.pixel(x, y), swaytest::emptyOutputColour) << x << "," << y;
  EXPECT_EQ(swaytest::windowOf(betaWindow.conId).workspace, "9");

  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  EXPECT_TRUE(waitUntil([&] { return !running(alpha) && !running(beta); }));
  EXPECT_TRUE(waitUntil([&] { return swaytest::treeWindows().empty(); }));
}

TEST_F(EngineOnSway, AScratchpadWindowAndAFullscreenWindowAreRestoredHereAndPlaced) {
  auto hidden = swaytest::startTestWindow("hidden notes");
  auto full = swaytest::startTestWindow("full notes");
  TreeWindow hiddenWindow = swaytest::waitForWindow(hidden.pid());
  TreeWindow fullWindow = swaytest::waitForWindow(full.pid());
  ASSERT_NE(hiddenWindow.conId, 0);
  ASSERT_NE(fullWindow.conId, 0);
  ASSERT_TRUE(
      swaytest::swayCommand("[con_id=" + std::to_string(hiddenWindow.conId) + "] move scratchpad"));
  ASSERT_TRUE(
      swaytest::swayCommand("[con_id=" + std::to_string(fullWindow.conId) + "] fullscreen enable"));
  ASSERT_TRUE(waitUntil(
      [&] { return swaytest::windowOf(hiddenWindow.conId).workspace == "__i3_scratch"; }));
  // Layout capture records the scratchpad window as minimised: sway's way to put one away.
  auto visible = os::GetVisibleWindows(real.desktop, "");
  ASSERT_TRUE(visible);
  auto captured = std::find_if(visible->begin(), visible->end(),
                               [](const auto& w) { return w.Title == "hidden notes"; });
  ASSERT_NE(captured, visible->end());
  EXPECT_EQ(captured->State, os::CapturedState::minimised);

  // Steps whose program opens no window: the rules' titles pick the windows already there.
  auto ws = workspace(
      {
          step(1, "application", "true", {}, WindowRules{"hidden notes", 2, 100, 50, 640, 400}),
          step(2, "application", "true", {}, WindowRules{"full notes", 1, 10, 20, 600, 500}),
      },
      {}, "sway");
  ASSERT_TRUE(activate(ws));
  auto placed = [&] {
    return at(swaytest::windowOf(hiddenWindow.conId), 2020, 50, 640, 400) &&
           at(swaytest::windowOf(fullWindow.conId), 10, 20, 600, 500);
  };
  EXPECT_TRUE(waitUntil(placed, 5s));
  manager.waitForTasks();
  EXPECT_TRUE(placed());
  EXPECT_NE(swaytest::windowOf(hiddenWindow.conId).workspace, "__i3_scratch");
}

TEST_F(EngineOnSway, AWorkspaceOnVirtualDesktop2OpensItsWindowsThere) {
  auto ws = workspace({step(1, "application", swaytest::testWindowProgram(), {"second desk"},
                            WindowRules{"", 1, 40, 30, 500, 300})},
                      {}, "sway");
  ws->VirtualDesktop = 2;
  ASSERT_TRUE(activate(ws));
  auto filed = manager.filedProcessIds("sway");
  ASSERT_FALSE(filed.empty());
  TreeWindow w = swaytest::waitForWindow(static_cast<pid_t>(filed[0]));
  ASSERT_NE(w.conId, 0);
  EXPECT_TRUE(waitUntil([&] { return at(swaytest::windowOf(w.conId), 40, 30, 500, 300); }));
  EXPECT_EQ(swaytest::windowOf(w.conId).workspace, "2");
  auto workspaces = swaytest::swaymsg({"-t", "get_workspaces"});
  bool secondInView = false;
  for (const auto& each : workspaces)
    if (each.value("name", "") == "2") secondInView = each.value("focused", false);
  EXPECT_TRUE(secondInView);
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
}

// Titles reach sway only as data: a window is picked by its container id, never by a criteria
// built from its title, so the other window stays untouched.
TEST_F(EngineOnSway, AHostileTitleNeverBecomesACommandOrABroaderRule) {
  const std::string hostile = "x\"]; kill; [title=\".*\"] move scratchpad, floating";
  auto bystander = swaytest::startTestWindow("bystander");
  TreeWindow bystanderWindow = swaytest::waitForWindow(bystander.pid());
  ASSERT_NE(bystanderWindow.conId, 0);
  auto ws = workspace({step(1, "application", swaytest::testWindowProgram(), {hostile},
                            WindowRules{"kill; [title", 3, 5, 6, 400, 300})},
                      {}, "sway");
  ASSERT_TRUE(activate(ws));
  TreeWindow w = swaytest::waitForTitle(hostile);
  ASSERT_NE(w.conId, 0);
  EXPECT_TRUE(waitUntil([&] { return at(swaytest::windowOf(w.conId), 3205, 6, 400, 300); }));
  manager.waitForTasks();
  TreeWindow after = swaytest::windowOf(bystanderWindow.conId);
  EXPECT_EQ(after.title, "bystander");
  EXPECT_EQ(after.workspace, bystanderWindow.workspace);
  EXPECT_EQ(swaytest::windowOf(w.conId).title, hostile);
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
}

// A key press (through a virtual keyboard: headless sway has no other) reaches the bound
// combination, whose notice activates the workspace as the program's hotkey does.
TEST_F(EngineOnSway, AHotkeyPressActivatesItsWorkspace) {
  auto ws = workspace({step(1, "application", swaytest::testWindowProgram(), {"by hotkey"},
                            WindowRules{"", 1, 60, 70, 400, 300})},
                      {}, "sway");
  std::atomic<int> presses = 0;
  os::Hotkey hotkey{os::HotkeyModifier::Super | os::HotkeyModifier::Shift, "V"};
  auto registration = real.hotkeys.Register(hotkey, [&] {
    ++presses;
    (void)activate(ws);
  });
  ASSERT_TRUE(registration) << registration.error().message();
  auto press = [] {
    return x11test::runCommand(
               {"wtype", "-M", "logo", "-M", "shift", "v", "-m", "shift", "-m", "logo"})
               .exitCode == 0;
  };
  ASSERT_TRUE(press());
  ASSERT_TRUE(waitUntil([&] { return presses == 1 && manager.ActiveWorkspace() != nullptr; }));
  TreeWindow w = swaytest::waitForTitle("by hotkey");
  EXPECT_TRUE(waitUntil([&] { return at(swaytest::windowOf(w.conId), 60, 70, 400, 300); }));

  // The user's own binding stays theirs; a released combination no longer reaches the program.
  auto taken = real.hotkeys.Register({os::HotkeyModifier::Super, "T"}, [] {});
  ASSERT_FALSE(taken);
  EXPECT_EQ(taken.error().message(), "Hot key is already registered.");
  (*registration)->Unregister();
  ASSERT_TRUE(press());
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(presses, 1);
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
}

}  // namespace
}  // namespace vh
