/*
 * Builds the default badge as a PNG data URI from bytes embedded in the program, and fetches the
 * Battle.net client's icon through GameIcons from the launcher's usual path, or else its fallback
 * path.
 */
#include "os/icons/badges.h"

#include <filesystem>

#include "os/battlenet.h"
#include "os/icons/data_uri.h"

namespace vh::os {

namespace resources {
extern const unsigned char defaultBadgePng[];
extern const std::size_t defaultBadgePngSize;
}  // namespace resources

const std::string& defaultIconDataUri() {
  // The function-local static is built on the first call, with thread-safe initialisation, and
  // every later call returns that same string.
  static const std::string uri = dataUri(
      "image/png", std::string_view(reinterpret_cast<const char*>(resources::defaultBadgePng),
                                    resources::defaultBadgePngSize));
  return uri;
}

Result<std::string> battleNetClientIcon(GameIcons& icons) {
  std::error_code error;
  // If the existence check fails, exists returns false and the fallback path is used.
  std::string_view client = std::filesystem::exists(battleNetLauncherPath, error)
                                ? battleNetLauncherPath
                                : battleNetLauncherFallbackPath;
  return icons.GetBattleNetGameIconBase64(std::string(client));
}

}  // namespace vh::os
