/*
 * Supplies the default game icon as a PNG data URI built from bytes linked into the program, and
 * asks the platform's icon lookup for the Battle.net client's icon.
 */
#include "games/badges.h"

#include <filesystem>

#include "games/battlenet.h"
#include "games/data_uri.h"

namespace vh::games {

namespace resources {
extern const unsigned char defaultBadgePng[];
extern const std::size_t defaultBadgePngSize;
}  // namespace resources

// The function-local static is built once, on the first call, and returned by reference, so every
// caller shares one string.
const std::string& defaultIconDataUri() {
  static const std::string uri = dataUri(
      "image/png", std::string_view(reinterpret_cast<const char*>(resources::defaultBadgePng),
                                    resources::defaultBadgePngSize));
  return uri;
}

Result<std::string> battleNetClientIcon(os::GameIcons& icons) {
  std::error_code error;
  // The error_code overload keeps a failed check from throwing; a failure counts as not existing
  // and picks the fallback path.
  std::string_view client = std::filesystem::exists(battleNetLauncherPath, error)
                                ? battleNetLauncherPath
                                : battleNetLauncherFallbackPath;
  return icons.GetBattleNetGameIconBase64(std::string(client));
}

}  // namespace vh::games
