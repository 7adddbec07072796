/*
 * Tests how a game code is worked out from a game's executable path. parseBattleNetGameCode reads
 * the .build.info file in the executable's folder, a pipe-separated table whose header names each
 * column before a "!". It takes Product from the first row whose Active field is exactly "1", or
 * from the first non-empty row when there is no Active column. It falls back to the last piece of
 * CDN Path, then upper-cases the result. Folder-name matching, the file-name fallback and the
 * short-code check are covered separately.
 */
#include <gtest/gtest.h>

#include "games/battlenet.h"
#include "games/battlenet_code.h"
#include "tests/unit/support/fixture_tree.h"

namespace vh::games {
namespace {

using testing::FixtureTree;

struct BuildInfoCase {
  std::string name;
  std::string content;
  // The expected result is either a code or a failure, and the whole Result is compared.
  Result<std::string> code;
};

// Column names are matched on the part before "!", and a later column with the same name replaces
// an earlier one. Fields are trimmed ("  pro " gives PRO) and carriage returns are dropped.
TEST(BattleNetCodeTest, BuildInfoRows) {
  // A row too short to reach its Active field is still used. "01" and "true" are not active. Fewer
  // than two lines is its own error, while a header with no rows reaches "not found".
  const std::vector<BuildInfoCase> cases = {
      {"inactive row passed over",
       "Branch!STRING:0|Active!DEC:1|Product!STRING:0\neu|0|wow_classic\nus|1|wow\n", "WOW"},
      {"no active column: first non-empty row",
       "Product!STRING:0|Tags!STRING:0\n\n  pro | x\nfen|y\n", "PRO"},
      {"empty product falls back to the cdn path's last piece",
       "Active!DEC:1|CDN Path!STRING:0|Product!STRING:0\n1|tpr/hs||\n", "HS"},
      {"cdn path ending in a slash gives nothing", "CDN Path!STRING:0|Product!STRING:0\ntpr/|\n",
       fail("product code not found in .build.info")},
      {"short row reaches no active field", "Product!STRING:0|x|Active!DEC:1\nosi\n", "OSI"},
      {"later duplicate column counts", "Product!A|Product!B\nfirst|second\n", "SECOND"},
      {"windows line ends", "Active!DEC:1|Product!STRING:0\r\n0|one\r\n1|two\r\n", "TWO"},
      {"active must be exactly 1", "Active!DEC:1|Product!STRING:0\n01|one\ntrue|two\n",
       fail("product code not found in .build.info")},
      {"one line without a line feed", "Active!DEC:1|Product!STRING:0",
       fail("invalid .build.info file: less than 2 lines")},
      {"empty file", "", fail("invalid .build.info file: less than 2 lines")},
      {"header only", "Active!DEC:1|Product!STRING:0\n",
       fail("product code not found in .build.info")},
  };
  for (const auto& c : cases) {
    FixtureTree tree;
    tree.write("Game/.build.info", c.content);
    // Game.exe need not exist; only the .build.info beside it is read.
    auto exe = (tree.root() / "Game" / "Game.exe").string();
    EXPECT_EQ(parseBattleNetGameCode(exe), c.code) << c.name;
    // The path may come in quotes and with blanks around it.
    EXPECT_EQ(parseBattleNetGameCode("  \"" + exe + "'  "), c.code) << c.name;
  }
}

TEST(BattleNetCodeTest, MissingBuildInfoGivesTheReadError) {
  FixtureTree tree;
  // Without a .build.info file, the system's read error is passed through.
  auto r = parseBattleNetGameCode((tree.root() / "Game.exe").string());
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().message().find("No such file or directory"), std::string::npos);
}

// The first matching row wins, so longer names such as "modern warfare iii" and "starcraft ii"
// must be checked before their shorter prefixes.
TEST(BattleNetCodeTest, FolderNameTableTakesTheFirstMatchingRow) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"c:\\games\\call of duty modern warfare iii\\cod.exe", "LAZR"},
      {"c:\\games\\call of duty modern warfare ii\\cod.exe", "AUKS"},
      {"d:/cod/black ops cold war/blackopscoldwar.exe", "ZEUS"},
      {"c:\\games\\starcraft ii\\sc2.exe", "S2"},
      {"c:\\games\\starcraft\\starcraft.exe", "S1"},
      {"c:\\screenshots\\game.exe", "HERO"},
      {"c:\\games\\diablo iv\\diablo iv.exe", "FEN"},
      {"c:\\games\\diablo iii\\diablo iii.exe", "D3"},
      {"c:\\games\\world of warcraft\\_retail_\\wow.exe", "WOW"},
      {"c:\\games\\warcraft iii\\warcraft iii.exe", "W3"},
      {"c:\\games\\overwatch\\overwatch.exe", "PRO"},
      {"c:\\games\\black ops 6\\cod.exe", "CAT"},
      {"c:\\games\\unknown\\game.exe", std::nullopt},
  };
  for (const auto& [path, code] : cases)
    EXPECT_EQ(battleNetCodeFromFolderNames(path), code) << path;
}

// Only a final ".exe" is removed, in any letter case, and the rest is upper-cased, so
// "tool.exe.bak" is kept whole.
TEST(BattleNetCodeTest, FileNameFallbackDropsExeInAnyCase) {
  EXPECT_EQ(battleNetCodeFromFileName("C:\\Games\\Unknown\\MyGame.EXE"), "MYGAME");
  EXPECT_EQ(battleNetCodeFromFileName("/games/unknown/rpg.Exe"), "RPG");
  EXPECT_EQ(battleNetCodeFromFileName("/games/unknown/tool.exe.bak"), "TOOL.EXE.BAK");
}

// A short code has no slash or backslash and does not end in ".exe" in any case; "exe" alone and
// "wow.exe.lnk" both pass.
TEST(BattleNetCodeTest, ShortCodeHasNoSeparatorAndNoExe) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"WoW", true},        {"wow", true},      {"Game.exe", false}, {"Game.EXE", false},
      {"Games/wow", false}, {"C:\\wow", false}, {"exe", true},       {"wow.exe.lnk", true},
  };
  for (const auto& [text, shortCode] : cases)
    EXPECT_EQ(isBattleNetShortCode(text), shortCode) << text;
}

}  // namespace
}  // namespace vh::games
