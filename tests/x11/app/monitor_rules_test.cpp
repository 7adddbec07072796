// A monitor rule on the real desktop: a monitor goes away with its output's change, RandR's
// notices reach the program, and once they have settled the rule for the monitors left
// activates its workspace. Nothing looks at the monitors but the notices.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/core/app.h"
#include "os/linux/x11/desktop.h"
#include "tests/fakes/fake_framework.h"
#include "tests/support/real_services.h"
#include "tests/x11/support/x_session.h"

namespace vh {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace x11test;

void writeText(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class MonitorRulesOnX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    writeText(config_ / "workspaces" / "docked.json",
              R"({"workspace_id": "docked", "name": "Docked"})");
    // The session's MAIN (primary) with LEFT beside it, without RIGHT.
    writeText(config_ / "settings.json", R"({"monitor_rules": [{"monitors": [
        {"x": 0, "y": 0, "width": 2560, "height": 1440},
        {"x": -1920, "y": 0, "width": 1920, "height": 1080}], "workspace_id": "docked"}]})");
  }
  void TearDown() override {
    app_.shutdown();
    fs::remove_all(config_);
  }
  bool logged(const std::string& line) {
    auto lines = framework_.logLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  fs::path config_ =
      fs::temp_directory_path() / ("vornhall-x11-" + std::to_string(std::random_device()()));
  os::LinuxDesktop desktop_;
  RealServices services_;
  testing::FakeFramework framework_;
  App app_{services_.platform(desktop_), ConfigPaths(config_)};
};

TEST_F(MonitorRulesOnX11, AMonitorGoneWithItsOutputActivatesTheRuleForTheMonitorsLeft) {
  app_.startup(framework_);
  // Xvfb tells nothing of a monitor removed alone, and the screen's output keeps its mode: as
  // far as the program can know nothing has changed yet.
  xrandr({"--delmonitor", "RIGHT"});
  std::this_thread::sleep_for(2 * App::monitorsSettle);
  EXPECT_EQ(app_.GetActiveWorkspace(), nullptr);
  // The screen narrows to LEFT and MAIN, as when RIGHT's output is unplugged.
  setScreenOutputMode(4480, 1440);
  EXPECT_TRUE(waitUntil(
      [&] {
        auto active = app_.GetActiveWorkspace();
        return active && active->WorkspaceID == "docked";
      },
      10s));
  EXPECT_TRUE(
      logged("[SYSTEM] Monitors changed to 2 monitors: 2560x1440 at 0,0; 1920x1080 at -1920,0; "
             "activating workspace: docked..."));
}

}  // namespace
}  // namespace vh
