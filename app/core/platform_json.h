#pragma once
// JSON forms of the platform records the page receives unchanged.

#include "base/json.h"
#include "os/types.h"

namespace vh::os {

// "index", "x", "y", "width", "height", "is_primary"
json::Value toJson(const Monitor& monitor);
// "title", "executable", "monitor", "x", "y", "width", "height", "arguments",
// "working_directory", "state" (a window_states word), "virtual_desktop", "all_desktops",
// "always_on_top"
json::Value toJson(const CapturedWindow& window);

}  // namespace vh::os
