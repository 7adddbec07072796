/*
 * Turns the desktop's monitor list into a set that can be compared, and matches it against rules.
 * monitorSetOf shifts every monitor so the origin monitor sits at 0,0, then sorts the result.
 * sameMonitorSet sorts copies of both sides before comparing, so a stored rule matches whatever
 * order it was saved in. firstRuleFor returns the first matching rule in list order.
 */
#include "app/services/monitor_sets.h"

#include <algorithm>
#include <tuple>

#include <fmt/format.h>

namespace vh {

namespace {

// The origin's monitor first, then top to bottom and left to right.
MonitorSet sorted(MonitorSet set) {
  auto key = [](const ArrangedMonitor& m) {
    // The first key element is false only at 0,0, so the origin's monitor sorts first. Width and
    // height break ties between monitors that share a corner.
    return std::make_tuple(m.X != 0 || m.Y != 0, m.Y, m.X, m.Width, m.Height);
  };
  std::sort(set.begin(), set.end(),
            [&](const ArrangedMonitor& a, const ArrangedMonitor& b) { return key(a) < key(b); });
  return set;
}

// The monitor the others are placed against.
const os::RawMonitor& originOf(const std::vector<os::RawMonitor>& monitors) {
  auto primary = std::find_if(monitors.begin(), monitors.end(),
                              [](const os::RawMonitor& m) { return m.IsPrimary; });
  if (primary != monitors.end()) return *primary;
  return *std::min_element(monitors.begin(), monitors.end(),
                           [](const os::RawMonitor& a, const os::RawMonitor& b) {
                             return std::tie(a.X, a.Y) < std::tie(b.X, b.Y);
                           });
}

}  // namespace

MonitorSet monitorSetOf(const std::vector<os::RawMonitor>& monitors) {
  if (monitors.empty()) return {};
  const os::RawMonitor& origin = originOf(monitors);
  MonitorSet set;
  set.reserve(monitors.size());
  for (const os::RawMonitor& m : monitors)
    set.push_back({m.X - origin.X, m.Y - origin.Y, m.Width, m.Height});
  return sorted(std::move(set));
}

bool sameMonitorSet(const MonitorSet& a, const MonitorSet& b) {
  // Comparing the sizes first skips both sorts when the counts differ.
  return a.size() == b.size() && sorted(a) == sorted(b);
}

const MonitorRule* firstRuleFor(const List<MonitorRule>& rules, const MonitorSet& current) {
  for (const MonitorRule& rule : rules)
    if (sameMonitorSet(rule.Monitors.items(), current)) return &rule;
  return nullptr;
}

std::string describeMonitorSet(const MonitorSet& set) {
  // One monitor gives "1 monitor" and any other count gives the plural. An empty set gives "0
  // monitors" with no list.
  std::string text = fmt::format("{} monitor{}", set.size(), set.size() == 1 ? "" : "s");
  const char* separator = ": ";
  for (const ArrangedMonitor& m : set) {
    text += fmt::format("{}{}x{} at {},{}", separator, m.Width, m.Height, m.X, m.Y);
    separator = "; ";
  }
  return text;
}

}  // namespace vh
