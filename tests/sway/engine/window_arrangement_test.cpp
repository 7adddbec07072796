// What a window rule asks beyond the rectangle, on the real compositor: the workspace and
// stickiness sway has, read back with swaymsg; the states sway has not are refused in the log
// and leave the window placed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/sway/engine/engine_on_sway.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using swaytest::TreeWindow;
using swaytest::waitUntil;

struct ArrangementCase {
  std::string title;
  int64_t desktop = 0;
  bool allDesktops = false;
  bool onTop = false;
  std::string_view state = {};
  // What swaymsg reads back, and the refusal logged for the window ("" when none).
  std::string workspace;
  bool sticky = false;
  std::string refusal;
};

const ArrangementCase cases[] = {
    {"desk two", 2, false, false, {}, "2", false, ""},
    {"everywhere", 0, true, false, {}, "1", true, ""},
    {"on top",
     0,
     false,
     true,
     {},
     "1",
     false,
     "could not be kept on top: not supported on this platform"},
    {"minimised", 0, false, false, window_states::Minimised, "1", false,
     "could not be minimised: not supported on this platform"},
    {"maximised", 0, false, false, window_states::Maximised, "1", false,
     "could not be maximised: not supported on this platform"},
};

TEST_F(EngineOnSway, ARulesWorkspaceAndStickinessAreSetAndStatesSwayLacksAreRefused) {
  std::vector<LaunchStep> steps;
  for (const auto& c : cases)
    steps.push_back(step(static_cast<int64_t>(steps.size()) + 1, "application",
                         swaytest::testWindowProgram(), {c.title},
                         WindowRules{"", 1, 40, 30, 500, 300, c.desktop, std::string(c.state),
                                     c.allDesktops, c.onTop}));
  ASSERT_TRUE(activate(workspace(steps, {}, "sway")));
  manager.waitForTasks();  // placed, arranged, and held: holding must not undo the workspace

  std::vector<TreeWindow> windows;
  for (const auto& c : cases) {
    TreeWindow w = swaytest::waitForTitle(c.title);
    ASSERT_NE(w.conId, 0) << c.title;
    EXPECT_EQ(w.workspace, c.workspace) << c.title;
    EXPECT_EQ(w.sticky, c.sticky) << c.title;
    EXPECT_EQ(std::tuple(w.x, w.y, w.width, w.height), std::tuple(40, 30, 500, 300)) << c.title;
    std::lock_guard lock(mu);
    auto logged = [&](const std::string& text) {
      return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(fmt::format("HWND {} {}", w.conId, text)) != std::string::npos;
      });
    };
    EXPECT_TRUE(c.refusal.empty() ? !logged("could not be") : logged(c.refusal)) << c.title;
    windows.push_back(w);
  }

  // Sticky means shown on the next workspace in view as well; the others stay behind.
  ASSERT_TRUE(swaytest::swayCommand("workspace number 2"));
  EXPECT_TRUE(waitUntil([&] { return swaytest::windowOf(windows[1].conId).workspace == "2"; }));
  EXPECT_EQ(swaytest::windowOf(windows[2].conId).workspace, "1");
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
}

}  // namespace
}  // namespace vh
