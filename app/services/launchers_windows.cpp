// Windows has no desktop entries: the build compiles this file there in place of launchers.cpp,
// and its user files name no data folder, so the program offers no launchers on Windows.

#include "app/services/launchers.h"

namespace vh {

Result<std::filesystem::path> writeLauncher(const std::filesystem::path&, const LauncherRequest&) {
  return fail("desktop launchers are made on Linux only");
}

void removeLauncher(const std::filesystem::path&, std::string_view) {}

}  // namespace vh
