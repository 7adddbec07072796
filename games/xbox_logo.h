#pragma once
// Finding an Xbox game's logo from its MicrosoftGame.Config: the logos the configuration names,
// then the usual file names beside it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace vh::games {

// The value of the first `name="value"` (either quote, blanks around "=") in the text, or empty
// text. Case-sensitive; the name may end a longer attribute name.
std::string extractAttributeValue(std::string_view text, std::string_view name);

// The logo files to try, in order, relative to the configuration's folder: the configuration's
// own Square44x44Logo, StoreLogo and Square150x150Logo, then twelve usual names.
std::vector<std::string> xboxLogoCandidates(std::string_view configText);

// A candidate as a relative path: both slashes separate, "." and empty elements are dropped and
// ".." takes back the element before it. None when it climbs out of the folder.
std::optional<std::filesystem::path> normaliseLogoPath(std::string_view candidate);

// "image/x-icon" for a final element ending in ".ico" (any case), else "image/png".
std::string logoMimeType(const std::filesystem::path& logo);

// The first readable logo of the configuration as a data URI. Fails with the read error of the
// configuration, "store ID mismatch" when it belongs to another product, or "no logo found
// under %s".
Result<std::string> tryLoadIconFromConfig(const std::filesystem::path& configPath,
                                          std::string_view productId);

}  // namespace vh::games
