#include "app/services/badges.h"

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

Result<std::string> battleNetClientIcon(os::GameIcons& icons,
                                        const std::vector<std::string>& launcherPaths) {
  return icons.GetBattleNetGameIconBase64(games::battleNetLauncher(launcherPaths));
}

}  // namespace vh
