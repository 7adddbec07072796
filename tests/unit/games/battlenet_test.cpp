/*
 * battleNetLauncher returns the first listed path that exists on disk, otherwise the last path
 * without checking it, and an empty string for an empty list; only the "b" launcher file is
 * created, so the "a" and "c" paths are missing.
 */
#include "games/battlenet.h"

#include <gtest/gtest.h>

#include "tests/unit/support/fixture_tree.h"

namespace vh::games {
namespace {

TEST(BattleNetLauncherTest, FirstLocationThatExistsElseTheLastUnchecked) {
  testing::FixtureTree tree;
  tree.write("b/Battle.net.exe", "");
  const std::string missing = (tree.root() / "a" / "Battle.net.exe").string();
  const std::string present = (tree.root() / "b" / "Battle.net.exe").string();
  const std::string last = (tree.root() / "c" / "Battle.net Launcher.exe").string();
  struct Case {
    std::vector<std::string> paths;
    std::string launcher;
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{missing}, missing},
      {{missing, last}, last},
      {{present, last}, present},
      {{missing, present, last}, present},
  };
  for (const auto& c : cases) EXPECT_EQ(battleNetLauncher(c.paths), c.launcher);
}

}  // namespace
}  // namespace vh::games
