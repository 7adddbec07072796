#pragma once
// Which key combinations sway's own configuration binds, read from the get_config reply, so a
// hotkey never silently takes over a binding the user set.

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace vh::os::sway {

// The combinations of every bindsym line of the configuration text, normalised.
std::vector<std::string> boundCombinations(std::string_view configText);

// A combination in one spelling: modifiers by one name each (Mod4, Ctrl, Mod1, Shift) in that
// order, then the key; letters in lower case.
std::string normaliseCombination(std::string_view combination);

// The configuration text of a get_config reply.
Result<std::string> readConfigText(std::string_view getConfigReply);

}  // namespace vh::os::sway
