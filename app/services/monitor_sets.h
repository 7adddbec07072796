#pragma once
// Monitor sets for the rules that activate a workspace when the attached monitors change (a
// laptop put into its dock): the set as read from the desktop, whether two sets are the same,
// and the set in words for the log.
//
// A set holds each monitor's size and its top-left corner relative to the primary monitor's
// (without a primary: the leftmost, the topmost of equal left edges), so the same monitors match
// wherever the desktop puts its origin, and in any order of enumeration.

#include <string>
#include <vector>

#include "app/config/settings.h"
#include "os/types.h"

namespace vh {

using MonitorSet = std::vector<ArrangedMonitor>;

// The attached monitors as a set, in a fixed order: the origin's monitor first, then top to
// bottom and left to right.
MonitorSet monitorSetOf(const std::vector<os::RawMonitor>& monitors);

// Whether both hold the same monitors, whatever their order.
bool sameMonitorSet(const MonitorSet& a, const MonitorSet& b);

// The first rule whose set is `current`; null when none is.
const MonitorRule* firstRuleFor(const List<MonitorRule>& rules, const MonitorSet& current);

// "2 monitors: 1920x1080 at 0,0; 2560x1440 at 1920,0"
std::string describeMonitorSet(const MonitorSet& set);

}  // namespace vh
