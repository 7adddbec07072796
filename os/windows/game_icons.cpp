/*
 * Resolves a game's icon to a data URI from each store's Windows install. Steam reads the
 * DisplayIcon of the app's uninstall entry, then wraps an .ico file as it is or renders an .exe's
 * icon to a temporary PNG. Xbox searches XboxGames folders on local drives, then the registered
 * package roots, for a MicrosoftGame.Config naming the product. EA and Battle.net render an
 * executable's icon, with a Battle.net short code falling back to the first installed client.
 * Every rendering runs PowerShell through the processes_ member.
 */
#include "os/windows/game_icons.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "base/files.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "games/battlenet.h"
#include "games/data_uri.h"
#include "games/icon_values.h"
#include "games/xbox_logo.h"
#include "os/windows/icon_extraction.h"
#include "os/windows/registry.h"
#include "os/windows/wide_text.h"

namespace vh::os {
namespace fs = std::filesystem;

bool win::driveMayHoldGames(unsigned driveType) {
  return driveType == DRIVE_FIXED || driveType == DRIVE_REMOVABLE;
}

namespace {

// The error_code overload makes a path that cannot be checked count as missing instead of
// throwing.
bool fileExists(const std::string& path) {
  std::error_code error;
  return fs::exists(pathFromUtf8(path), error);
}

fs::path temporaryFolder() {
  wchar_t buffer[MAX_PATH + 1];
  // A zero length means the call failed, and the standard library's temporary folder is used
  // instead.
  DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
  return length ? fs::path(std::wstring(buffer, length)) : fs::temp_directory_path();
}

std::string temporaryFile(const std::string& name) {
  return utf8Text(temporaryFolder() / pathFromUtf8(name));
}

// Gives the EA and Battle.net temporary PNG names a part that changes from call to call, as in
// vrn_ea_icon_<n>.png.
int64_t nanosecondsSinceEpoch() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The first configuration in the folder, or in its "Content" folder, that belongs to the
// product and has a logo; empty text when neither has.
std::string iconInGameFolder(const fs::path& folder, const std::string& productId) {
  // The folder's own config is tried before the one in Content; a config that loads but yields
  // empty text counts as no icon.
  for (const fs::path& config :
       {folder / L"MicrosoftGame.Config", folder / L"Content" / L"MicrosoftGame.Config"}) {
    auto icon = games::tryLoadIconFromConfig(config, productId);
    if (icon && !icon->empty()) return *icon;
  }
  return {};
}

// Game folders at the root of the local drives C to Z: X:\XboxGames\<game>.
std::string iconOnDrives(const std::string& productId) {
  // Drive letters are walked in order from C to Z, so A and B are never looked at.
  for (wchar_t drive = L'C'; drive <= L'Z'; ++drive) {
    // Read from the drive letter's definition, without touching the drive itself.
    if (!win::driveMayHoldGames(::GetDriveTypeW((std::wstring(1, drive) + L":\\").c_str())))
      continue;
    fs::path root = std::wstring(1, drive) + L":\\XboxGames";
    std::error_code error;
    std::vector<fs::path> entries;
    // An enumeration error, such as a missing XboxGames folder, ends the walk of that drive
    // without failing the lookup; only directories are kept.
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error))
      if (it->is_directory(error)) entries.push_back(it->path());
    // Sorted so the first match does not depend on the order in which the file system lists the
    // folders.
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries)
      if (auto icon = iconInGameFolder(entry, productId); !icon.empty()) return icon;
  }
  return {};
}

// The root folders of the installed packages, in the registry's order.
std::string iconInPackages(const std::string& productId) {
  // A missing packages key or an unreadable list of names gives empty text, which the caller
  // treats as not found.
  auto packages = win::openKey(HKEY_CURRENT_USER, win::xboxPackagesKey, KEY_ENUMERATE_SUB_KEYS);
  if (!packages) return {};
  auto names = win::subKeyNames(packages->get());
  if (!names) return {};
  for (const auto& name : *names) {
    std::wstring path = std::wstring(win::xboxPackagesKey) + L"\\" + name;
    auto package = win::openKey(HKEY_CURRENT_USER, path, KEY_QUERY_VALUE);
    if (!package) continue;
    auto root = win::readString(package->get(), L"PackageRootFolder");
    package->reset();
    if (!root || root->empty()) continue;
    if (auto icon = iconInGameFolder(pathFromUtf8(*root), productId); !icon.empty()) return icon;
  }
  return {};
}

Result<std::string> readIconFile(const std::string& path) {
  return readWholeFile(pathFromUtf8(path));
}

}  // namespace

namespace win {

// For app 440 in the 32-bit view this gives
// SOFTWARE\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Steam App 440.
std::wstring steamUninstallKey(const std::string& appId, bool wow6432) {
  return std::wstring(wow6432 ? L"SOFTWARE\\Wow6432Node" : L"SOFTWARE") +
         L"\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Steam App " + toWide(appId);
}

}  // namespace win

WindowsGameIcons::WindowsGameIcons(std::vector<std::string> battleNetLaunchers)
    : battleNetLaunchers_(std::move(battleNetLaunchers)) {}

Result<std::string> WindowsGameIcons::GetSteamGameIconBase64(const std::string& value) {
  auto appId = games::steamAppIdForLookup(value);
  if (!appId) return appId;
  auto key =
      win::openKey(HKEY_LOCAL_MACHINE, win::steamUninstallKey(*appId, false), KEY_QUERY_VALUE);
  // The 64-bit view is tried first, then Wow6432Node; only the second failure is reported.
  if (!key)
    key = win::openKey(HKEY_LOCAL_MACHINE, win::steamUninstallKey(*appId, true), KEY_QUERY_VALUE);
  if (!key) return std::unexpected(key.error());
  auto displayIcon = win::readString(key->get(), L"DisplayIcon");
  key->reset();
  if (!displayIcon) return std::unexpected(displayIcon.error());
  auto path = games::displayIconPath(*displayIcon);
  if (!path) return path;

  // The extension is compared in lower case, so "Game.ICO" and "game.Exe" both match.
  std::string lower = toLower(*path);
  if (endsWith(lower, ".ico")) {
    auto icon = readIconFile(*path);
    if (!icon) return std::unexpected(icon.error());
    return games::dataUri("image/x-icon", *icon);
  }
  if (!endsWith(lower, ".exe")) return failf("unsupported icon format: {}", *path);
  std::string png = temporaryFile(fmt::format("vrn_steam_icon_{}.png", *appId));
  // The PNG is read and removed only after a good extraction; a failed extraction or read ends in
  // the same generic error.
  if (win::extractIcon(processes_, *path, png)) {
    auto icon = readIconFile(png);
    std::error_code ignored;
    fs::remove(pathFromUtf8(png), ignored);
    if (icon) return games::dataUri("image/png", *icon);
  }
  return fail("failed to extract icon from exe");
}

Result<std::string> WindowsGameIcons::GetXboxGameIconBase64(const std::string& value) {
  auto productId = games::xboxProductIdFromValue(value);
  if (!productId) return productId;
  // Drives are searched before the registry's packages, and the first icon found is returned.
  if (auto icon = iconOnDrives(*productId); !icon.empty()) return icon;
  if (auto icon = iconInPackages(*productId); !icon.empty()) return icon;
  return failf("xbox game icon not found for product ID: {}", *productId);
}

Result<std::string> WindowsGameIcons::executableIcon(const std::string& path,
                                                     const std::string& tempName) {
  // Checked first, so a missing file gets its own message instead of a PowerShell failure.
  if (!fileExists(path)) return failf("executable not found: {}", path);
  std::string png = temporaryFile(tempName);
  auto extracted = win::extractIcon(processes_, path, png);
  if (!extracted) return failWrap("powershell extraction failed", extracted.error());
  auto icon = readIconFile(png);
  std::error_code ignored;
  // Removed whether or not the read succeeded; a failed removal is ignored.
  fs::remove(pathFromUtf8(png), ignored);
  if (!icon) return failWrap("failed to read extracted icon", icon.error());
  return games::dataUri("image/png", *icon);
}

Result<std::string> WindowsGameIcons::GetEAGameIconBase64(const std::string& path) {
  std::string executable = trimSpaceAndQuotes(path);
  if (executable.empty()) return fail("empty executable path");
  return executableIcon(executable, fmt::format("vrn_ea_icon_{}.png", nanosecondsSinceEpoch()));
}

Result<std::string> WindowsGameIcons::GetBattleNetGameIconBase64(const std::string& value) {
  std::string executable = trimSpaceAndQuotes(value);
  if (executable.empty()) return fail("empty executable path");
  if (games::isBattleNetShortCode(executable)) {
    // A short game code has no executable of its own: the client's icon stands for it.
    auto installed = std::find_if(battleNetLaunchers_.begin(), battleNetLaunchers_.end(),
                                  [](const std::string& p) { return fileExists(p); });
    // find_if takes the first existing path in the constructor's order; if none exists the lookup
    // fails.
    if (installed == battleNetLaunchers_.end())
      return fail("battle.net launcher not found for shortcode icon fallback");
    executable = *installed;
  }
  return executableIcon(executable, fmt::format("vrn_bnet_icon_{}.png", nanosecondsSinceEpoch()));
}

}  // namespace vh::os
