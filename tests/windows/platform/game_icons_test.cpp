// Game icons on Wine: Steam's uninstall entry in the registry, Xbox games in a drive's game
// folder and in the package list, and the executables of EA and Battle.net games.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/text.h"
#include "base/utf8_path.h"
#include "games/data_uri.h"
#include "os/windows/game_icons.h"
#include "os/windows/registry.h"
#include "os/windows/wide_text.h"
#include "tests/windows/support/wine_desktop.h"

namespace vh::os {
namespace {

namespace fs = std::filesystem;
using namespace windowstest;

void writeFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

class WindowsGameIconsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / pathFromUtf8(uniqueName("vh-icons"));
    fs::create_directories(folder);
  }
  void TearDown() override {
    for (auto& [root, key] : keys) ::RegDeleteTreeW(root, key.c_str());
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (!driveFolder.empty()) fs::remove_all(driveFolder, ignored);
  }
  void setString(HKEY root, const std::wstring& key, const wchar_t* name,
                 const std::string& value) {
    auto opened = win::createKey(root, key, KEY_SET_VALUE);
    ASSERT_TRUE(opened) << opened.error().message();
    ASSERT_TRUE(win::setString(opened->get(), name, value));
    keys.emplace_back(root, key);
  }

  fs::path folder, driveFolder;
  std::vector<std::pair<HKEY, std::wstring>> keys;
  WindowsGameIcons icons{
      {"C:\\vornhall-missing\\Battle.net.exe", "C:\\vornhall-missing\\Battle.net Launcher.exe"}};
};

TEST_F(WindowsGameIconsTest, SteamIconComesFromTheUninstallEntryOfEitherRegistryView) {
  const std::string icon = std::string("\0\0\1\0 icon bytes", 15);
  writeFile(folder / L"game.ico", icon);
  std::string appId = std::to_string(900000 + ::GetCurrentProcessId() % 90000);
  // Only the 32-bit view has it: found through the second key.
  setString(HKEY_LOCAL_MACHINE, win::steamUninstallKey(appId, true), L"DisplayIcon",
            utf8Text(folder / L"game.ico") + ",0");
  auto uri = icons.GetSteamGameIconBase64(" steam://rungameid/" + appId + " ");
  ASSERT_TRUE(uri) << uri.error().message();
  EXPECT_EQ(*uri, games::dataUri("image/x-icon", icon));

  // A quoted path keeps its quotes and so ends in neither .ico nor .exe.
  std::string quoted = "\"" + utf8Text(folder / L"game.ico") + "\"";
  setString(HKEY_LOCAL_MACHINE, win::steamUninstallKey(appId, false), L"DisplayIcon", quoted);
  auto unsupported = icons.GetSteamGameIconBase64(appId);
  ASSERT_FALSE(unsupported);
  EXPECT_EQ(unsupported.error().message(), "unsupported icon format: " + quoted);

  EXPECT_FALSE(icons.GetSteamGameIconBase64("999999999"));  // not installed: the registry's error
  auto invalid = icons.GetSteamGameIconBase64("570\\..\\Other");
  ASSERT_FALSE(invalid);
  EXPECT_EQ(invalid.error().message(), "invalid Steam app ID: \"570\\\\..\\\\Other\"");
}

TEST_F(WindowsGameIconsTest, XboxLogoFromAGameFolderOnADriveOrFromAnInstalledPackage) {
  std::string productId = "9VH" + std::to_string(::GetCurrentProcessId());
  std::string config = "<Game><StoreId>" + toLower(productId) +
                       "</StoreId><ShellVisuals Square44x44Logo=\"Assets/Missing.png\" "
                       "StoreLogo='Assets/Logo.jpg'/></Game>";
  // C:\XboxGames\<game>\Content: the configuration sits in the Content folder.
  driveFolder = L"C:\\XboxGames\\" + pathFromUtf8(uniqueName("vh-game")).native();
  writeFile(driveFolder / L"Content" / L"MicrosoftGame.Config", config);
  writeFile(driveFolder / L"Content" / L"Assets" / L"Logo.jpg", "jpeg bytes");
  auto uri =
      icons.GetXboxGameIconBase64("msgamelaunch://shortcutLaunch/?ProductId=" + productId + "&x=1");
  ASSERT_TRUE(uri) << uri.error().message();
  EXPECT_EQ(*uri, games::dataUri("image/png", "jpeg bytes"));
  fs::remove_all(driveFolder);

  // An installed package whose root folder holds the configuration and a usual logo name.
  writeFile(folder / L"MicrosoftGame.Config", "<StoreId>" + productId + "</StoreId>");
  writeFile(folder / L"Square44x44Logo.ico", "ico bytes");
  setString(HKEY_CURRENT_USER,
            std::wstring(win::xboxPackagesKey) + L"\\" + pathFromUtf8(uniqueName("VhPkg")).native(),
            L"PackageRootFolder", utf8Text(folder));
  uri = icons.GetXboxGameIconBase64(productId);
  ASSERT_TRUE(uri) << uri.error().message();
  EXPECT_EQ(*uri, games::dataUri("image/x-icon", "ico bytes"));

  auto other = icons.GetXboxGameIconBase64("9OTHER");
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error().message(), "xbox game icon not found for product ID: 9OTHER");
}

TEST_F(WindowsGameIconsTest, ExecutableIconsNeedTheExecutable) {
  auto missing = icons.GetEAGameIconBase64(" 'C:\\Games\\Missing Game\\game.exe' ");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(), "executable not found: C:\\Games\\Missing Game\\game.exe");
  EXPECT_EQ(icons.GetEAGameIconBase64("  \"\" ").error().message(), "empty executable path");
  EXPECT_EQ(icons.GetBattleNetGameIconBase64("WoW").error().message(),
            "battle.net launcher not found for shortcode icon fallback");

  // An existing executable, in a folder whose name has an apostrophe.
  fs::path game = folder / L"It's a game" / L"game.exe";
  fs::create_directories(game.parent_path());
  fs::copy_file(pathFromUtf8(testWindowProgram()), game);
  auto icon = icons.GetEAGameIconBase64("\"" + utf8Text(game) + "\"");
  // Wine's PowerShell is a stub that writes no picture: the extraction reports that.
  if (underWine()) {
    ASSERT_FALSE(icon);
    EXPECT_TRUE(startsWith(icon.error().message(), "failed to read extracted icon: "))
        << icon.error().message();
  } else {
    ASSERT_TRUE(icon) << icon.error().message();
    EXPECT_TRUE(startsWith(*icon, "data:image/png;base64,iVBORw0KGgo"));
  }
}

}  // namespace
}  // namespace vh::os
