/*
 * Finds a game's icon in the user's hicolor icon theme and returns it as a PNG data URI. The theme
 * root is fixed at construction from a data home, which by default is the one userDataHome
 * resolves. A lookup first normalises the value to an app ID. It then scans the theme's size
 * folders for the widest one holding apps/steam_icon_<appid>.png, reads that file and encodes it.
 * The other three store lookups always fail with the same "not available" error.
 */
#include "os/linux/freedesktop/game_icons.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "base/files.h"
#include "base/text.h"
#include "games/data_uri.h"
#include "games/icon_values.h"

namespace vh::os {
namespace fs = std::filesystem;
namespace {

bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The pixel width of a theme size folder such as "256x256"; none for "scalable" and the like.
std::optional<long> sizeFolderWidth(const std::string& name) {
  size_t x = name.find('x');
  if (x == std::string::npos || !allDigits(name.substr(0, x)) || !allDigits(name.substr(x + 1)))
    return std::nullopt;
  // strtol stops at the 'x', so "256x256" gives 256. Both halves were already checked to be digits
  // only.
  return std::strtol(name.c_str(), nullptr, 10);
}

std::optional<fs::path> largestSteamIcon(const fs::path& themeRoot, const std::string& appId) {
  std::optional<fs::path> best;
  long bestWidth = -1;
  std::error_code error;
  // If the theme root is missing or unreadable, error is set and the loop runs no times, so the
  // result is none rather than an error.
  for (const auto& entry : fs::directory_iterator(themeRoot, error)) {
    auto width = sizeFolderWidth(entry.path().filename().string());
    // Only strictly wider folders are tried. Of two folders with the same width, the first one
    // listed wins, and directory order is unspecified.
    if (!width || *width <= bestWidth) continue;
    fs::path icon = entry.path() / "apps" / ("steam_icon_" + appId + ".png");
    std::error_code missing;
    if (!fs::is_regular_file(icon, missing)) continue;
    best = icon;
    bestWidth = *width;
  }
  return best;
}

Result<std::string> notAvailable(std::string_view store) {
  return failf("{} game icons are not available on this platform", store);
}

}  // namespace

LinuxGameIcons::LinuxGameIcons(fs::path dataHome)
    : themeRoot_(std::move(dataHome) / "icons" / "hicolor") {}

fs::path LinuxGameIcons::userDataHome() {
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require. The fallback
  // home is $HOME, then the password entry's directory, then "/".
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome == '/')
    return dataHome;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : "/";
  }
  return fs::path(home) / ".local" / "share";
}

Result<std::string> LinuxGameIcons::GetSteamGameIconBase64(const std::string& value) {
  auto appId = games::steamAppIdForLookup(value);
  if (!appId) return appId;
  auto icon = largestSteamIcon(themeRoot_, *appId);
  if (!icon) return failf("steam icon not found for app ID: {}", *appId);
  auto png = readWholeFile(*icon);
  // The read error is passed on unchanged; only its type is converted.
  if (!png) return std::unexpected(png.error());
  return games::dataUri("image/png", *png);
}

Result<std::string> LinuxGameIcons::GetXboxGameIconBase64(const std::string&) {
  return notAvailable("Xbox");
}

Result<std::string> LinuxGameIcons::GetEAGameIconBase64(const std::string&) {
  return notAvailable("EA");
}

Result<std::string> LinuxGameIcons::GetBattleNetGameIconBase64(const std::string&) {
  return notAvailable("Battle.net");
}

}  // namespace vh::os
