/*
 * Checks LinuxGameIcons. It finds a Steam game's icon in the hicolor theme under a data folder and
 * returns the largest size as a PNG data URI. For other stores it returns a fixed "not available"
 * failure. userDataHome picks the data folder from XDG_DATA_HOME when that is absolute.
 */
#include <gtest/gtest.h>

#include "games/data_uri.h"
#include "os/linux/freedesktop/game_icons.h"
#include "tests/unit/support/fixture_tree.h"

namespace vh::os {
namespace {

using vh::testing::FixtureTree;

// App 570 has 32, 48 and 256 pixel icons plus two decoys, and app 730 has one icon of its own.
// Each file's content is its label, so the chosen file can be seen in the data URI.
class LinuxGameIconsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.write("icons/hicolor/32x32/apps/steam_icon_570.png", "32");
    tree.write("icons/hicolor/256x256/apps/steam_icon_570.png", "256");
    tree.write("icons/hicolor/48x48/apps/steam_icon_570.png", "48");
    tree.write("icons/hicolor/512x512/apps/steam_icon_730.png", "other game");
    // "scalable" is not a WxH size, so it never competes for largest.
    tree.write("icons/hicolor/scalable/apps/steam_icon_570.png", "not a size");
    // Writing below the icon's name makes steam_icon_570.png a folder, so the larger 1024 size
    // cannot be read and is passed over.
    tree.write("icons/hicolor/1024x1024/apps/steam_icon_570.png/inside", "a folder");
  }
  FixtureTree tree;
  // Members are built in declaration order, so tree exists before icons takes its root.
  LinuxGameIcons icons{tree.root()};
};

TEST_F(LinuxGameIconsTest, SteamIconIsTheLargestOfTheTheme) {
  // The 256 icon wins over 32 and 48 even though 48 was written after it, so the choice is by
  // size, not by the order the files were written.
  EXPECT_EQ(icons.GetSteamGameIconBase64("570"), games::dataUri("image/png", "256"));
  EXPECT_EQ(icons.GetSteamGameIconBase64(" steam://rungameid/570 "),
            games::dataUri("image/png", "256"));
  EXPECT_EQ(icons.GetSteamGameIconBase64("730"), games::dataUri("image/png", "other game"));
}

TEST_F(LinuxGameIconsTest, SteamFailures) {
  EXPECT_EQ(icons.GetSteamGameIconBase64("440"), fail("steam icon not found for app ID: 440"));
  EXPECT_EQ(icons.GetSteamGameIconBase64(""), fail("empty Steam app ID"));
  // An ID with path characters is refused, and the message quotes it, before it can name a file
  // outside the theme.
  EXPECT_EQ(icons.GetSteamGameIconBase64("../../../secret"),
            fail("invalid Steam app ID: \"../../../secret\""));
  // A theme root that does not exist gives a failure rather than an icon.
  EXPECT_FALSE(LinuxGameIcons(tree.root() / "nothing").GetSteamGameIconBase64("570"));
}

TEST_F(LinuxGameIconsTest, OtherStoresAreNotAvailable) {
  EXPECT_EQ(icons.GetXboxGameIconBase64("9P8PS6993LSL"),
            fail("Xbox game icons are not available on this platform"));
  EXPECT_EQ(icons.GetEAGameIconBase64("/games/ea/game.exe"),
            fail("EA game icons are not available on this platform"));
  EXPECT_EQ(icons.GetBattleNetGameIconBase64("WoW"),
            fail("Battle.net game icons are not available on this platform"));
}

TEST(LinuxDataHomeTest, FollowsXdgDataHomeWhenAbsolute) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  std::string savedValue = saved ? saved : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(LinuxGameIcons::userDataHome(), "/data/home");
  setenv("XDG_DATA_HOME", "relative/home", 1);
  // A relative value is ignored; only the last part of the fallback, "share", is checked.
  EXPECT_EQ(LinuxGameIcons::userDataHome().filename(), "share");
  // Restores the caller's value, or removes the variable, so later tests see the environment they
  // started with.
  if (saved)
    setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace vh::os
