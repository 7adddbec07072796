#pragma once
// Launch conventions on a freedesktop desktop: xdg-open for addresses, WebKitGTK as the host's
// web view.

#include "os/launch_conventions.h"

namespace vh::os {

class LinuxLaunchConventions final : public LaunchConventions {
 public:
  // One "xdg-open" per address: it takes a single address.
  std::vector<StartOptions> addressOpeners(const std::vector<std::string>& addresses) override;
  // WebView2's and those of WebKitGTK, the framework that hosts the page here.
  std::vector<std::string> hostOnlyVariablePrefixes() override;
  // The Windows system folders by their names, so that a workspace written on Windows starts
  // its programs the same way here.
  bool isProtectedWorkingDirectory(std::string_view directory) override;
  // Battle.net has no Linux client. Its Windows locations are kept, so that a launch fails at
  // the start the way a missing client fails on Windows.
  std::vector<std::string> battleNetLauncherPaths() override;
  // Steam runs here; the Xbox app, the EA app and Battle.net have no Linux client.
  Result<void> storeAvailable(GameStore store) override;
};

}  // namespace vh::os
