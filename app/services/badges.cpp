#include "app/services/badges.h"

#include <filesystem>

#include "games/battlenet.h"
#include "games/data_uri.h"

namespace vh {

namespace resources {
extern const unsigned char defaultBadgePng[];
extern const std::size_t defaultBadgePngSize;
}  // namespace resources

const std::string& defaultIconDataUri() {
  static const std::string uri = games::dataUri(
      "image/png", std::string_view(reinterpret_cast<const char*>(resources::defaultBadgePng),
                                    resources::defaultBadgePngSize));
  return uri;
}

Result<std::string> battleNetClientIcon(os::GameIcons& icons) {
  std::error_code error;
  std::string_view client = std::filesystem::exists(games::battleNetLauncherPath, error)
                                ? games::battleNetLauncherPath
                                : games::battleNetLauncherFallbackPath;
  return icons.GetBattleNetGameIconBase64(std::string(client));
}

}  // namespace vh
