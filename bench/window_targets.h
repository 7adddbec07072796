#pragma once
// Where the placement benchmarks put their five windows: each window's rule (monitor in the
// program's numbering, position on it, size) and the outer rectangle it should end with.

#include <cstdint>
#include <vector>

#include "tests/x11/support/x_session.h"

namespace vh::bench {

struct Target {
  int64_t monitor;
  int32_t x, y, width, height;
  x11test::Geometry absolute;
};

// On the three monitors of the test desktop: 1 MAIN at (1920, 0), 2 LEFT at (0, 0), 3 RIGHT at
// (4480, 0).
inline const std::vector<Target> threeMonitorTargets = {
    {1, 100, 80, 640, 400, {2020, 80, 640, 400}},  {1, 900, 600, 560, 400, {2820, 600, 560, 400}},
    {2, 100, 80, 700, 380, {100, 80, 700, 380}},   {2, 900, 500, 500, 420, {900, 500, 500, 420}},
    {3, 40, 100, 420, 300, {4520, 100, 420, 300}},
};

}  // namespace vh::bench
