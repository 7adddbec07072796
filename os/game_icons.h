#pragma once
// Game icons as data URIs, resolved from the stores' local installs.

#include <string>

#include "base/error.h"

namespace vh::os {

class GameIcons {
 public:
  virtual ~GameIcons() = default;
  virtual Result<std::string> GetSteamGameIconBase64(const std::string& value) = 0;
  virtual Result<std::string> GetXboxGameIconBase64(const std::string& value) = 0;
  virtual Result<std::string> GetEAGameIconBase64(const std::string& path) = 0;
  virtual Result<std::string> GetBattleNetGameIconBase64(const std::string& value) = 0;
};

}  // namespace vh::os
