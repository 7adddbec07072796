#pragma once
// The user's files on a freedesktop system: the XDG configuration directory, and file names
// that carry no meaning beyond the name.

#include "os/user_files.h"

namespace vh::os {

class LinuxUserFiles final : public UserFiles {
 public:
  // $XDG_CONFIG_HOME when set (it must be absolute), else $HOME/.config.
  Result<std::filesystem::path> configDir() override;
  // $XDG_DATA_HOME when set (it must be absolute), else $HOME/.local/share.
  Result<std::filesystem::path> dataDir() override;
  // Every character but '/' and NUL is an ordinary name character here.
  bool isUnsafeRelativeName(std::string_view) override { return false; }
};

}  // namespace vh::os
