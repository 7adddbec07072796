// Window rules that reach past their monitor on the three-monitor test desktop: each window
// lands wholly on its monitor, read back from the window manager's frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/x11/engine/engine_on_x11.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using x11test::frameGeometry;
using x11test::Geometry;
using x11test::waitForClient;
using x11test::waitUntil;

LaunchStep testWindowStep(int64_t number, const std::string& title, WindowRules rules) {
  return step(number, "application", x11test::testWindowProgram(),
              {"--title", title, "--x", "30", "--y", "30", "--width", "300", "--height", "200"},
              std::move(rules));
}

TEST_F(EngineOnX11, WindowsWhoseRulesReachPastTheirMonitorLandWhollyOnIt) {
  // RIGHT (monitor 3) is 880x1440 at (4480, 0): 800 wide from 500 in would reach 420 past it.
  // There is no monitor 5: its rule falls back to MAIN (monitor 1, 2560x1440 at (1920, 0)),
  // wider than MAIN and reaching past its bottom edge.
  auto ws = workspace({
      testWindowStep(1, "past the right edge", WindowRules{"", 3, 500, 100, 800, 600}),
      testWindowStep(2, "for a missing monitor", WindowRules{"", 5, 2000, 1000, 3000, 600}),
  });
  ASSERT_TRUE(activate(ws));
  auto started = startedPrograms(manager, "x11");
  ASSERT_EQ(started.size(), 2u);
  Window rightWindow = waitForClient(started[0], 10s);
  Window mainWindow = waitForClient(started[1], 10s);
  ASSERT_NE(rightWindow, 0u);
  ASSERT_NE(mainWindow, 0u);

  const Geometry onRight{4560, 100, 800, 600}, onMain{1920, 840, 2560, 600};
  auto placed = [&] {
    return frameGeometry(rightWindow) == onRight && frameGeometry(mainWindow) == onMain;
  };
  auto describe = [](const Geometry& g) {
    return std::to_string(g.x) + "," + std::to_string(g.y) + " " + std::to_string(g.width) + "x" +
           std::to_string(g.height);
  };
  EXPECT_TRUE(waitUntil(placed, 20s));
  manager.waitForTasks();  // the re-placements keep the fitted rectangles
  EXPECT_TRUE(placed()) << describe(frameGeometry(rightWindow)) << " | "
                        << describe(frameGeometry(mainWindow));

  {
    std::lock_guard lock(mu);
    auto fitLines = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("Window rule reaches past Monitor") != std::string::npos;
    });
    EXPECT_EQ(fitLines, 2);  // once for each window, not for each placement
  }
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
}

}  // namespace
}  // namespace vh
