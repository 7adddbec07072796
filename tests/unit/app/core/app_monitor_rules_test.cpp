/*
 * Tests the monitor-rule watcher that App runs after start-up. When the fake desktop reports new
 * monitors or sends a notice, the watcher looks only once the fake clock has run
 * App::monitorsSettle past the last of them. If a rule's monitor set then matches, it activates
 * that rule's workspace, unless that workspace is already active. Tests move the fake clock and
 * then wait in real time so the watcher's thread can act. They also cover a rule naming a missing
 * workspace, a set that matches no rule, the stop at shutdown, and the CaptureMonitorSet
 * operation.
 */
#include <algorithm>

#include "tests/unit/app/core/app_fixture.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using os::RawMonitor;
using testing::eventually;
using testing::parsed;
using testing::writeText;

// A single primary monitor at the origin, which matches the first rule's set exactly.
const std::vector<RawMonitor> laptop = {{0, 0, 1920, 1080, true}};
// The laptop in its dock, the desktop's origin moved to the dock's monitor.
const std::vector<RawMonitor> docked = {{2560, 360, 1920, 1080, true}, {0, 0, 2560, 1440, false}};

// Each test starts with "desk" and "travel" workspace files and the laptop monitors, so a rule's
// target exists unless the test names another.
class MonitorRulesTest : public testing::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(app.ensureConfigDirs());
    for (const char* id : {"desk", "travel"})
      writeText(workspacesDir() / (std::string(id) + ".json"),
                std::string(R"({"workspace_id": ")") + id + R"(", "name": ")" + id + "\"}");
    fakes.desktop.setMonitors(laptop);
  }
  // The laptop's single monitor goes to "travel". The docked pair goes to deskWorkspace, with each
  // monitor given relative to the primary's origin: the primary at 2560,360 becomes 0,0, and the
  // other at 0,0 becomes -2560,-360.
  void rules(const std::string& deskWorkspace) {
    writeText(settingsFile(), R"({"monitor_rules": [
        {"monitors": [{"x": 0, "y": 0, "width": 1920, "height": 1080}], "workspace_id": "travel"},
        {"monitors": [{"x": -2560, "y": -360, "width": 2560, "height": 1440},
                      {"x": 0, "y": 0, "width": 1920, "height": 1080}],
         "workspace_id": ")" + deskWorkspace +
                                  R"("}]})");
  }
  // Whether a line starting with `start` reached the page (waiting briefly for it).
  bool logged(const std::string& start) {
    // Searches the lines sent to the page, not the test's log collector, because every watcher
    // line comes after start-up.
    return eventually([&] {
      auto lines = framework.logLines();
      return std::any_of(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.starts_with(start); });
    });
  }
  // Counts the watcher's announcements so far without waiting, so it can show that nothing
  // happened.
  size_t monitorLines() {
    auto lines = framework.logLines();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with("[SYSTEM] Monitors changed to");
    });
  }
  // Waits until the active workspace has the given id; no active workspace counts as not yet.
  bool active(const std::string& id) {
    return eventually([&] {
      auto workspace = app.GetActiveWorkspace();
      return workspace && workspace->WorkspaceID == id;
    });
  }
  // Real time for the watcher's thread to act on the clock, should it (wrongly) do so.
  static void letTheWatcherRun() { std::this_thread::sleep_for(100ms); }
};

TEST_F(MonitorRulesTest, ASettledChangeToARulesSetActivatesItsWorkspaceOnce) {
  rules("desk");
  app.startup(framework);
  // A dock connects its monitors one after another: the look waits for the last notice.
  fakes.desktop.setMonitors({docked[1]});
  fakes.clock.advance(1s);
  fakes.desktop.setMonitors(docked);
  fakes.clock.advance(1s);
  fakes.desktop.sendMonitorNotice();
  // Measured from the last notice, this is one millisecond short of the settling time, so the
  // watcher must still hold back.
  fakes.clock.advance(App::monitorsSettle - 1ms);
  letTheWatcherRun();
  EXPECT_EQ(monitorLines(), 0u);
  // The last millisecond completes the settling time, and the watcher finds the docked set and
  // activates "desk".
  fakes.clock.advance(1ms);
  ASSERT_TRUE(active("desk"));
  // The line lists the primary first at 0,0 and the other monitor relative to it.
  EXPECT_TRUE(
      logged("[SYSTEM] Monitors changed to 2 monitors: 1920x1080 at 0,0; 2560x1440 at "
             "-2560,-360; activating workspace: desk..."));
  // More notices with the same monitors: the workspace is active, so nothing is asked again.
  fakes.desktop.sendMonitorNotice();
  // A full settling period after the repeated notice brings no second line and no second
  // activation request.
  fakes.clock.advance(App::monitorsSettle);
  letTheWatcherRun();
  EXPECT_EQ(monitorLines(), 1u);
  EXPECT_EQ(app.manager().activationsRequested(), 1u);
  // Undocked again, the first rule's set.
  fakes.desktop.setMonitors(laptop);
  fakes.clock.advance(App::monitorsSettle);
  EXPECT_TRUE(active("travel"));
}

// The docked set matches the second rule, but no "gone" document exists, so an error line appears
// and nothing becomes active.
TEST_F(MonitorRulesTest, ARuleNamingAMissingWorkspaceSaysSo) {
  rules("gone");
  app.startup(framework);
  fakes.desktop.setMonitors(docked);
  fakes.clock.advance(App::monitorsSettle);
  EXPECT_TRUE(logged(R"([ERROR] The monitor rule's workspace "gone" cannot be activated: )"));
  EXPECT_EQ(app.GetActiveWorkspace(), nullptr);
}

TEST_F(MonitorRulesTest, WithoutAMatchingSetOrAfterShutdownNothingHappens) {
  rules("desk");
  app.startup(framework);
  // The second monitor sits at 1920,0 relative to the primary, not at -2560,-360, so neither rule
  // matches.
  fakes.desktop.setMonitors({{0, 0, 1920, 1080, true}, {1920, 0, 2560, 1440, false}});
  fakes.clock.advance(App::monitorsSettle);
  letTheWatcherRun();
  // After shutdown the watcher no longer acts, even on the docked set that would match.
  app.shutdown();
  fakes.desktop.setMonitors(docked);
  fakes.clock.advance(App::monitorsSettle);
  letTheWatcherRun();
  EXPECT_EQ(monitorLines(), 0u);
  EXPECT_EQ(app.manager().activationsRequested(), 0u);
}

// Returns the monitors in the rules' format: primary first at 0,0, and the others shifted by its
// position.
TEST_F(MonitorRulesTest, CaptureGivesTheSetARuleHolds) {
  fakes.desktop.setMonitors(docked);
  EXPECT_EQ(*call("CaptureMonitorSet"),
            parsed(R"([{"x": 0, "y": 0, "width": 1920, "height": 1080},)"
                   R"({"x": -2560, "y": -360, "width": 2560, "height": 1440}])"));
  // A failing desktop read becomes the operation's error, with a prefix added.
  fakes.desktop.failMonitors("no screen");
  EXPECT_EQ(callError("CaptureMonitorSet"), "failed to read the monitors: no screen");
}

}  // namespace
}  // namespace vh
