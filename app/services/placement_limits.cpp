/*
 * Gathers the desktop's placement line and extension offer, and writes them as JSON for the
 * Settings pane.
 */
#include "app/services/placement_limits.h"

namespace vh {

json::Value toJson(const PlacementLimits& limits) {
  json::Value v = json::Value::object();
  v["text"] = limits.text;
  v["can_enable_extension"] = limits.canEnableExtension;
  return v;
}

PlacementLimits placementLimitsOf(os::Desktop& desktop) {
  return {desktop.placementLimits(), desktop.offersPlacementExtension()};
}

}  // namespace vh
