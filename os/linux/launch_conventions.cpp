/*
 * Supplies the Linux answers on launching: each address opens through its own xdg-open run, two
 * variable prefixes are kept to the host, and a fixed pair of launcher paths is given in Windows
 * form.
 */
#include "os/linux/launch_conventions.h"

namespace vh::os {

std::vector<StartOptions> LinuxLaunchConventions::addressOpeners(
    const std::vector<std::string>& addresses) {
  std::vector<StartOptions> openers;
  // One opener per address, in the same order; an empty list gives no openers.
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

std::vector<std::string> LinuxLaunchConventions::battleNetLauncherPaths() {
  return {"C:\\Program Files (x86)\\Battle.net\\Battle.net.exe",
          "C:\\Program Files (x86)\\Battle.net\\Battle.net Launcher.exe"};
}

}  // namespace vh::os
