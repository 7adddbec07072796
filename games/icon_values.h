#pragma once
// The values the game icon resolvers take, as written in a workspace's steps, turned into what
// the stores know them by.

#include <string>
#include <string_view>

#include "base/error.h"

namespace vh::games {

// A Steam app id from "570" or a "steam://" address ending in it: an address keeps only its
// digits. Fails with "empty Steam app ID".
Result<std::string> steamAppIdFromValue(std::string_view value);
// The same, and only a number: the id becomes part of file and registry key names, where other
// text could lead elsewhere. Fails with "invalid Steam app ID: %q" otherwise.
Result<std::string> steamAppIdForLookup(std::string_view value);

// The icon file of an uninstall entry's "DisplayIcon" value: the text before its first comma (an
// icon index such as ",0"), trimmed; quotes stay. Fails with "empty display icon path".
Result<std::string> displayIconPath(std::string_view displayIcon);

// An Xbox product id, alone or inside an address with "ProductId=" (up to the next "&").
// Fails with "empty Xbox product ID".
Result<std::string> xboxProductIdFromValue(std::string_view value);

}  // namespace vh::games
