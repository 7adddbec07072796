#pragma once
// Starting the program at sign-in through an XDG autostart entry.

#include <filesystem>
#include <string>

#include "base/error.h"

namespace vh::os::freedesktop {

// $XDG_CONFIG_HOME/autostart/vornhall.desktop, with ~/.config when the variable is unset.
std::filesystem::path autostartEntryPath();

// The desktop entry that starts the executable. The path is quoted and escaped by the desktop
// entry rules, so spaces, quotes, dollar signs or percent signs in it cannot change the
// command; a line break cannot be represented and is refused.
Result<std::string> autostartEntry(const std::string& executablePath);

// Writes (enable) or removes the entry; removing an entry that does not exist succeeds.
Result<void> setAutostartEntry(const std::filesystem::path& entryPath, bool enable,
                               const std::string& executablePath);

}  // namespace vh::os::freedesktop
