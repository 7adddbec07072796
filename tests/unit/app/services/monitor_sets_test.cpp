/*
 * Tests how raw monitors become a MonitorSet: positions are shifted so the primary, or failing
 * that the leftmost monitor, sits at 0,0, and entries are put in a fixed order. It also tests how
 * sets are compared, matched against rules and described.
 */
#include "app/services/monitor_sets.h"

#include <gtest/gtest.h>

namespace vh {
namespace {

using os::RawMonitor;

// A laptop's panel as primary with a monitor of the dock to its right, a little higher.
const std::vector<RawMonitor> docked = {{0, 0, 1920, 1080, true}, {1920, -360, 2560, 1440, false}};

TEST(MonitorSetsTest, TheSetIsRelativeToThePrimaryAndInAFixedOrder) {
  // In the second call the primary is at 3080,1360, so the other monitor at 5000,1000 moves to
  // 1920,-360. In the third call the leftmost monitor is already at 0,0.
  const MonitorSet expected = {{0, 0, 1920, 1080}, {1920, -360, 2560, 1440}};
  EXPECT_EQ(monitorSetOf(docked), expected);
  // The same desktop with another origin and the other order of enumeration.
  EXPECT_EQ(monitorSetOf({{5000, 1000, 2560, 1440, false}, {3080, 1360, 1920, 1080, true}}),
            expected);
  // Without a primary the leftmost monitor is the origin.
  EXPECT_EQ(monitorSetOf({{1920, -360, 2560, 1440, false}, {0, 0, 1920, 1080, false}}), expected);
  EXPECT_EQ(monitorSetOf({}), MonitorSet{});
}

// Order inside a rule does not count, but the number of monitors, each size and each offset from
// the origin must all agree.
TEST(MonitorSetsTest, SetsMatchOnlyWithTheSameCountSizesAndArrangement) {
  const MonitorSet current = monitorSetOf(docked);
  struct Case {
    const char* what;
    MonitorSet rule;
    bool matches;
  } cases[] = {
      {"the same", {{0, 0, 1920, 1080}, {1920, -360, 2560, 1440}}, true},
      {"listed in another order", {{1920, -360, 2560, 1440}, {0, 0, 1920, 1080}}, true},
      {"another size", {{0, 0, 1920, 1080}, {1920, -360, 2560, 1600}}, false},
      {"arranged on the left", {{0, 0, 1920, 1080}, {-2560, -360, 2560, 1440}}, false},
      {"one monitor fewer", {{0, 0, 1920, 1080}}, false},
      {"one monitor more",
       {{0, 0, 1920, 1080}, {1920, -360, 2560, 1440}, {4480, -360, 2560, 1440}},
       false},
      {"empty", {}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(sameMonitorSet(c.rule, current), c.matches) << c.what;
}

// desk and other both describe the docked desktop, only in different orders. desk is listed first,
// so it wins, and a lone 1280x800 panel matches no rule and gives nullptr.
TEST(MonitorSetsTest, TheFirstMatchingRuleCounts) {
  const MonitorSet current = monitorSetOf(docked);
  List<MonitorRule> rules = {
      {List<ArrangedMonitor>{{0, 0, 1920, 1080}}, "laptop"},
      {List<ArrangedMonitor>{{1920, -360, 2560, 1440}, {0, 0, 1920, 1080}}, "desk"},
      {List<ArrangedMonitor>{{0, 0, 1920, 1080}, {1920, -360, 2560, 1440}}, "other"},
  };
  ASSERT_NE(firstRuleFor(rules, current), nullptr);
  EXPECT_EQ(firstRuleFor(rules, current)->WorkspaceID, "desk");
  EXPECT_EQ(firstRuleFor(rules, monitorSetOf({{0, 0, 1280, 800, true}})), nullptr);
}

TEST(MonitorSetsTest, TheDescriptionNamesEachMonitor) {
  EXPECT_EQ(describeMonitorSet(monitorSetOf(docked)),
            "2 monitors: 1920x1080 at 0,0; 2560x1440 at 1920,-360");
  EXPECT_EQ(describeMonitorSet({{0, 0, 1280, 800}}), "1 monitor: 1280x800 at 0,0");
}

}  // namespace
}  // namespace vh
