#pragma once
// How each desktop's own tools switch between a light and a dark colour scheme. The desktop is
// the one XDG_CURRENT_DESKTOP names; its first entry that we know wins.

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace vh::os {

struct ColourSchemeCommand {
  // The desktop as people call it ("KDE Plasma").
  std::string desktop;
  // The tool's argument vectors, run in order; each must succeed.
  std::vector<std::vector<std::string>> runs;
  // Where the tool comes from, for the error when it is missing.
  std::string package;
};

// The commands that switch `currentDesktop` (XDG_CURRENT_DESKTOP's value, entries separated by
// ':') to the dark or the light scheme, or the error for a desktop we cannot change.
Result<ColourSchemeCommand> colourSchemeCommand(std::string_view currentDesktop, bool dark);

}  // namespace vh::os
