#pragma once
// Which Battle.net launcher to use and how a short game code is told apart from a game's path;
// shared by the game launch step and the game icons. Where the launcher may be installed is the
// platform's to say (os::LaunchConventions).

#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace vh::games {

// The first install location that exists; otherwise the last one, unchecked, so that a missing
// client fails where it is used (a launch fails to start, an icon lookup reports its error).
// Empty text for no locations.
std::string battleNetLauncher(const std::vector<std::string>& installPaths);

// A short game code such as "WoW": no folder separator and no ".exe" at the end (any case).
inline bool isBattleNetShortCode(std::string_view text) {
  return text.find_first_of("\\/") == std::string_view::npos && !endsWith(toLower(text), ".exe");
}

}  // namespace vh::games
