/*
 * Finds the configuration directory: $XDG_CONFIG_HOME when it is set and absolute, or else
 * $HOME/.config. Empty variables count as unset.
 */
#include "os/linux/user_files.h"

#include <cstdlib>

namespace vh::os {
namespace fs = std::filesystem;

Result<fs::path> LinuxUserFiles::configDir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && *xdg != '\0') {
    fs::path dir(xdg);
    // A relative path is an error, not a reason to fall back to $HOME.
    if (!dir.is_absolute()) return fail("path in $XDG_CONFIG_HOME is relative");
    return dir;
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0')
    return fail("neither $XDG_CONFIG_HOME nor $HOME are defined");
  return fs::path(home) / ".config";
}

}  // namespace vh::os
