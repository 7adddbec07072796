#pragma once
// The user's files on Windows: the roaming application-data folder, and the names its file
// system gives a meaning beyond a file in a folder.

#include "os/user_files.h"

namespace vh::os {

class WindowsUserFiles final : public UserFiles {
 public:
  // %APPDATA%, which must be set and absolute.
  Result<std::filesystem::path> configDir() override;
  // A colon (a volume or a data stream), a device name in any part ("con", "nul.json",
  // "COM1.txt": they open the device, whatever the folder), or a part ending in a dot or a
  // blank (Windows drops them, so "a.json." would write "a.json").
  bool isUnsafeRelativeName(std::string_view name) override;
};

}  // namespace vh::os
