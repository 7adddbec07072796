#pragma once
// What the Settings pane tells about placing windows in this session: the desktop's line from
// the start of the console, and whether the desktop offers to turn on the extension that would
// let it place every window.

#include <string>

#include "base/json.h"
#include "os/desktop.h"

namespace vh {

struct PlacementLimits {
  // The desktop's start line; "" when it has nothing to tell.
  std::string text;
  bool canEnableExtension = false;
};

// "text" and "can_enable_extension", both always written.
json::Value toJson(const PlacementLimits& limits);

PlacementLimits placementLimitsOf(os::Desktop& desktop);

}  // namespace vh
