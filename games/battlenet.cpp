/*
 * Chooses the Battle.net launcher from a list of candidate install paths.
 */
#include "games/battlenet.h"

#include <filesystem>
#include <system_error>

namespace vh::games {

std::string battleNetLauncher(const std::vector<std::string>& installPaths) {
  if (installPaths.empty()) return {};
  // The bound i + 1 stops before the last entry, so with two paths only the first is checked; an
  // exists error counts as missing.
  for (size_t i = 0; i + 1 < installPaths.size(); ++i) {
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::path(installPaths[i]), error))
      return installPaths[i];
  }
  return installPaths.back();
}

}  // namespace vh::games
