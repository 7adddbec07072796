#include "os/linux/freedesktop/user_files.h"

#include <cstdlib>

namespace vh::os {
namespace fs = std::filesystem;

namespace {

// An XDG base directory: the variable when set (it must be absolute), else the fallback below
// $HOME.
Result<fs::path> xdgDir(const std::string& variable, const fs::path& belowHome) {
  const char* xdg = std::getenv(variable.c_str());
  if (xdg != nullptr && *xdg != '\0') {
    fs::path dir(xdg);
    if (!dir.is_absolute()) return fail("path in $" + variable + " is relative");
    return dir;
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0')
    return fail("neither $" + variable + " nor $HOME are defined");
  return fs::path(home) / belowHome;
}

}  // namespace

Result<fs::path> LinuxUserFiles::configDir() {
  return xdgDir("XDG_CONFIG_HOME", ".config");
}

Result<fs::path> LinuxUserFiles::dataDir() {
  return xdgDir("XDG_DATA_HOME", ".local/share");
}

}  // namespace vh::os
