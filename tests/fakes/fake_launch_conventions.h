#pragma once
// Launch conventions as plain, scriptable facts.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/launch_conventions.h"

namespace vh::testing {

class FakeLaunchConventions final : public os::LaunchConventions {
 public:
  // The program started once per address.
  std::string addressOpener = "open-address";
  std::vector<std::string> variablePrefixes;
  // In a protected folder, as the client installs itself. Neither exists, so the last is the
  // launcher chosen unless a test points these elsewhere.
  std::vector<std::string> launcherPaths = {
      "/nowhere/Program Files (x86)/Battle.net/Battle.net.exe",
      "/nowhere/Program Files (x86)/Battle.net/Battle.net Launcher.exe"};

  std::vector<os::StartOptions> addressOpeners(const std::vector<std::string>& addresses) override {
    std::vector<os::StartOptions> openers;
    for (const auto& address : addresses) {
      os::StartOptions options;
      options.program = addressOpener;
      options.arguments = {address};
      openers.push_back(std::move(options));
    }
    return openers;
  }
  std::vector<std::string> hostOnlyVariablePrefixes() override { return variablePrefixes; }
  // Folders given no program as its working directory, matched exactly: the launchers' folder.
  std::vector<std::string> protectedDirectories = {"/nowhere/Program Files (x86)/Battle.net"};
  bool isProtectedWorkingDirectory(std::string_view directory) override {
    return std::find(protectedDirectories.begin(), protectedDirectories.end(), directory) !=
           protectedDirectories.end();
  }
  std::vector<std::string> battleNetLauncherPaths() override { return launcherPaths; }
  // Every store is there unless a test names one that is not.
  std::optional<os::GameStore> missingStore;
  Result<void> storeAvailable(os::GameStore store) override {
    if (missingStore == store) return fail("the store does not exist here");
    return {};
  }
};

}  // namespace vh::testing
