#pragma once
// Game icons from the stores' Windows installs: Steam's uninstall entries, Xbox game folders and
// packages, and the icons inside EA and Battle.net executables. Nothing is cached; the resolvers
// share nothing and may run on any thread at once.

#include <string>
#include <vector>

#include "os/game_icons.h"
#include "os/windows/processes.h"

namespace vh::os {

class WindowsGameIcons final : public GameIcons {
 public:
  // `battleNetLaunchers`: where the Battle.net client may be installed, the usual place first.
  explicit WindowsGameIcons(std::vector<std::string> battleNetLaunchers);

  Result<std::string> GetSteamGameIconBase64(const std::string& value) override;
  Result<std::string> GetXboxGameIconBase64(const std::string& value) override;
  Result<std::string> GetEAGameIconBase64(const std::string& path) override;
  Result<std::string> GetBattleNetGameIconBase64(const std::string& value) override;

 private:
  // The PNG of an executable's icon, through a temporary file named `tempName`.
  Result<std::string> executableIcon(const std::string& path, const std::string& tempName);

  std::vector<std::string> battleNetLaunchers_;
  // Starts the icon extractions.
  WindowsProcesses processes_;
};

namespace win {
inline constexpr wchar_t xboxPackagesKey[] =
    L"Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\CurrentVersion\\AppModel"
    L"\\Repository\\Packages";
// The Steam uninstall entry of an app, in the 64-bit and in the 32-bit registry view.
std::wstring steamUninstallKey(const std::string& appId, bool wow6432);
// Whether a drive of this type (GetDriveTypeW) may hold the Xbox app's game folder: a local
// disk, fixed or removable. A network drive is never walked: a disconnected one would hold the
// walk until the network gives up on it.
bool driveMayHoldGames(unsigned driveType);
}  // namespace win

}  // namespace vh::os
