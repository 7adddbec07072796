#pragma once
// Game icons on a freedesktop desktop: Steam installs each game's icon into the user's hicolor
// icon theme; the other stores have no Linux install to read.

#include <filesystem>

#include "os/game_icons.h"

namespace vh::os {

class LinuxGameIcons final : public GameIcons {
 public:
  // Icons are looked up under <dataHome>/icons/hicolor.
  explicit LinuxGameIcons(std::filesystem::path dataHome = userDataHome());

  // "$XDG_DATA_HOME" when it is an absolute path, else "~/.local/share".
  static std::filesystem::path userDataHome();

  // The largest "<size>/apps/steam_icon_<appid>.png" of the theme, as a PNG data URI.
  Result<std::string> GetSteamGameIconBase64(const std::string& value) override;
  Result<std::string> GetXboxGameIconBase64(const std::string& value) override;
  Result<std::string> GetEAGameIconBase64(const std::string& path) override;
  Result<std::string> GetBattleNetGameIconBase64(const std::string& value) override;

 private:
  std::filesystem::path themeRoot_;
};

}  // namespace vh::os
