#pragma once
// Working out a Battle.net game's code from its install: the ".build.info" beside the game, or
// failing that the names in its path.

#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"

namespace vh::games {

// The code of the first active row of ".build.info" in the folder of the game's path, in capitals:
// its product, or else the last piece of its CDN path.
Result<std::string> parseBattleNetGameCode(std::string_view path);

// The code of the first row of the fallback table with a phrase that occurs in the lower-cased
// path, or none.
std::optional<std::string> battleNetCodeFromFolderNames(std::string_view lowerPath);

// The path's file name without a final ".exe" (any case), in capitals.
std::string battleNetCodeFromFileName(std::string_view path);

}  // namespace vh::games
