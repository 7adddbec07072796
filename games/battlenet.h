#pragma once
// Where the Battle.net client is installed and how a short game code is told apart from a game's
// path; shared by the game launch step and the game icons.

#include <string_view>

#include "base/text.h"

namespace vh::games {

inline constexpr std::string_view battleNetLauncherPath =
    "C:\\Program Files (x86)\\Battle.net\\Battle.net.exe";
inline constexpr std::string_view battleNetLauncherFallbackPath =
    "C:\\Program Files (x86)\\Battle.net\\Battle.net Launcher.exe";

// A short game code such as "WoW": no folder separator and no ".exe" at the end (any case).
inline bool isBattleNetShortCode(std::string_view text) {
  return text.find_first_of("\\/") == std::string_view::npos && !endsWith(toLower(text), ".exe");
}

}  // namespace vh::games
