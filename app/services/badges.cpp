/*
 * Supplies the program's embedded badge as a PNG data URI, built on first use and then shared by
 * every caller. It also supplies the Battle.net client's icon, asked of the icon service for the
 * launcher chosen among the given install paths.
 */
#include "app/services/badges.h"

#include "base/embedded_files.h"
#include "games/battlenet.h"
#include "games/data_uri.h"

namespace vh {

namespace resources {
// services/resources/*.png, embedded by the build.
std::span<const EmbeddedFile> badgeFiles();
}  // namespace resources

const std::string& defaultIconDataUri() {
  static const std::string uri = games::dataUri(
      "image/png", findEmbeddedFile(resources::badgeFiles(), "/vornhall_badge.png").value());
  return uri;
}

Result<std::string> battleNetClientIcon(os::GameIcons& icons,
                                        const std::vector<std::string>& launcherPaths) {
  return icons.GetBattleNetGameIconBase64(games::battleNetLauncher(launcherPaths));
}

}  // namespace vh
