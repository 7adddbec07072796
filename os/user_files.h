#pragma once
// Where the user's files live on this platform, and which names its file system gives a meaning
// beyond a file in a folder.

#include <filesystem>
#include <string_view>

#include "base/error.h"

namespace vh::os {

// May be called from any thread.
class UserFiles {
 public:
  virtual ~UserFiles() = default;
  // The per-user configuration directory, read afresh on every call: %AppData% on Windows,
  // $XDG_CONFIG_HOME (absolute) or else $HOME/.config on Linux. Fails when the platform's
  // variables do not say.
  virtual Result<std::filesystem::path> configDir() = 0;
  // The per-user data directory, where desktop launchers and their icons go: $XDG_DATA_HOME
  // (absolute) or else $HOME/.local/share on Linux. Fails when the platform's variables do not
  // say, and on platforms without desktop entries.
  virtual Result<std::filesystem::path> dataDir() {
    return fail("this platform has no folder for desktop launchers");
  }
  // Whether a relative name (parts separated by '/') would reach something other than a file
  // below the folder it is joined to. The portable cases (absolute names, drive letters, "..")
  // are the caller's; this adds the platform's own, such as a colon on Windows, where it names
  // a volume or a data stream.
  virtual bool isUnsafeRelativeName(std::string_view name) = 0;
};

}  // namespace vh::os
