/*
 * Gives the Linux answers to the launch questions asked through LaunchConventions. Each address
 * gets its own xdg-open process, and of the game stores only GameStore::Steam is reported as
 * available.
 */
#include "os/linux/freedesktop/launch_conventions.h"

namespace vh::os {

std::vector<StartOptions> LinuxLaunchConventions::addressOpeners(
    const std::vector<std::string>& addresses) {
  std::vector<StartOptions> openers;
  for (const auto& address : addresses) {
    StartOptions options;
    options.program = "xdg-open";
    options.arguments = {address};
    openers.push_back(std::move(options));
  }
  return openers;
}

std::vector<std::string> LinuxLaunchConventions::hostOnlyVariablePrefixes() {
  return {"WEBVIEW2_", "WEBKIT_"};
}

bool LinuxLaunchConventions::isProtectedWorkingDirectory(std::string_view directory) {
  // Reuses the Windows folder check, so a Windows system folder given as a working directory is
  // treated as protected here too.
  return isWindowsSystemFolder(directory);
}

std::vector<std::string> LinuxLaunchConventions::battleNetLauncherPaths() {
  return {"C:\\Program Files (x86)\\Battle.net\\Battle.net.exe",
          "C:\\Program Files (x86)\\Battle.net\\Battle.net Launcher.exe"};
}

Result<void> LinuxLaunchConventions::storeAvailable(GameStore store) {
  switch (store) {
    case GameStore::Steam:
      return {};
    case GameStore::Xbox:
      return fail("the Xbox app does not exist on Linux");
    case GameStore::EA:
      return fail("the EA app does not exist on Linux");
    case GameStore::BattleNet:
      return fail("Battle.net does not exist on Linux");
  }
  // Reached only for a value outside the listed enumerators, which is then treated as available.
  return {};
}

}  // namespace vh::os
