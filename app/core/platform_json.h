#pragma once
// JSON forms of the platform records the page receives unchanged.

#include "base/json.h"
#include "os/types.h"

namespace vh::os {

// "index", "x", "y", "width", "height", "is_primary"
json::Value toJson(const Monitor& monitor);
// "title", "executable", "monitor", "x", "y", "width", "height"
json::Value toJson(const CapturedWindow& window);

}  // namespace vh::os
