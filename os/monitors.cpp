/*
 * Turns the desktop's raw monitor list into the program's numbering. A failed listing is passed on
 * unchanged; otherwise a stable sort puts the primary first and the rest by left edge, and each
 * monitor's index is its position plus one.
 */
#include <algorithm>

#include "os/desktop.h"

namespace vh::os {

Result<std::vector<Monitor>> GetMonitors(Desktop& desktop) {
  auto raw = desktop.monitors();
  if (!raw) return std::unexpected(raw.error());
  std::vector<RawMonitor> sorted = *raw;
  // Primary first, then ascending left edge; equal edges keep the system's order.
  std::stable_sort(sorted.begin(), sorted.end(), [](const RawMonitor& a, const RawMonitor& b) {
    if (a.IsPrimary != b.IsPrimary) return a.IsPrimary;
    return a.X < b.X;
  });
  std::vector<Monitor> monitors;
  monitors.reserve(sorted.size());
  // With a primary at X=0 and others at X=1920 and X=-1920, the indices come out as 1 (X=0), 2
  // (X=-1920) and 3 (X=1920).
  for (size_t i = 0; i < sorted.size(); ++i) {
    const auto& m = sorted[i];
    monitors.push_back(
        Monitor{static_cast<int64_t>(i + 1), m.X, m.Y, m.Width, m.Height, m.IsPrimary});
  }
  return monitors;
}

}  // namespace vh::os
