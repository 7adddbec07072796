/*
 * Tests how a game's logo is found from its MicrosoftGame.Config. extractAttributeValue pulls a
 * quoted attribute value out of text, and xboxLogoCandidates lists the configured logos followed
 * by fixed names. normaliseLogoPath turns a candidate into a relative path that cannot climb out
 * of the config's folder, and logoMimeType picks the type from the extension.
 * tryLoadIconFromConfig checks the StoreId against the expected id, tries the candidates in order
 * under the config's folder, and returns the first existing file as a data URI.
 */
#include <gtest/gtest.h>

#include "games/data_uri.h"
#include "games/xbox_logo.h"
#include "tests/unit/support/fixture_tree.h"

namespace vh::games {
namespace {

using vh::testing::FixtureTree;

TEST(XboxLogoTest, AttributeValues) {
  struct Case {
    std::string text, name, value;
  };
  // Blanks may surround "=", either quote closes the value, and the name is matched anywhere in
  // the text, so "MyStoreLogo" is found first. The match is case-sensitive, and an unquoted or
  // empty value gives empty text.
  const std::vector<Case> cases = {
      {R"(<Logo StoreLogo="a.png" />)", "StoreLogo", "a.png"},
      {R"(<Logo StoreLogo='b.png' />)", "StoreLogo", "b.png"},
      {"<Logo StoreLogo \t=\n 'c.png' />", "StoreLogo", "c.png"},
      {R"(<Logo StoreLogo="d.png' />)", "StoreLogo", "d.png"},  // either quote closes
      {R"(<Logo MyStoreLogo="e.png" StoreLogo="f.png" />)", "StoreLogo", "e.png"},  // unanchored
      {R"(<Logo storelogo="g.png" />)", "StoreLogo", ""},                           // case counts
      {R"(<Logo StoreLogo="" Square44x44Logo="h.png" />)", "StoreLogo", ""},
      {R"(<Logo StoreLogo=i.png />)", "StoreLogo", ""},
      {R"(<Logo Square44x44Logo="j.png" />)", "Square44x44Logo", "j.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(extractAttributeValue(c.text, c.name), c.value) << c.text;
}

TEST(XboxLogoTest, ConfiguredLogosComeBeforeTheUsualNames) {
  auto candidates = xboxLogoCandidates(
      R"(<ShellVisuals Square150x150Logo="big.png" StoreLogo="store.png" Square44x44Logo="small.png"/>)");
  // The configured logos come first in a fixed order, Square44x44Logo then StoreLogo then
  // Square150x150Logo, whatever their order in the text; the fixed names follow, making 15 here.
  ASSERT_EQ(candidates.size(), 15u);
  EXPECT_EQ(std::vector<std::string>(candidates.begin(), candidates.begin() + 4),
            (std::vector<std::string>{"small.png", "store.png", "big.png", "Square44x44Logo.ico"}));
  EXPECT_EQ(candidates.back(), "Assets/Square150x150Logo.png");
  EXPECT_EQ(xboxLogoCandidates("<Game/>").front(), "Square44x44Logo.ico");
}

TEST(XboxLogoTest, PathNormalisation) {
  namespace fs = std::filesystem;
  // Backslashes count as separators, "." and empty pieces are dropped, ".." removes the previous
  // piece and a leading slash is dropped. Climbing above the folder, or ending with nothing left,
  // gives nullopt.
  const std::vector<std::pair<std::string, std::optional<fs::path>>> cases = {
      {"Assets/Logo.png", fs::path("Assets") / "Logo.png"},
      {"Assets\\Logo.png", fs::path("Assets") / "Logo.png"},
      {"./Assets//./Logo.png", fs::path("Assets") / "Logo.png"},
      {"Assets/../Logo.png", fs::path("Logo.png")},
      {"/Logo.png", fs::path("Logo.png")},
      {"../Logo.png", std::nullopt},
      {"Assets\\..\\..\\Logo.png", std::nullopt},
      {"Assets/..", std::nullopt},
  };
  for (const auto& [candidate, path] : cases)
    EXPECT_EQ(normaliseLogoPath(candidate), path) << candidate;
}

TEST(XboxLogoTest, MimeTypeByExtension) {
  // Only a final ".ico" in any letter case gives image/x-icon; everything else, jpg included, is
  // image/png, and ".ico" in a folder name does not count.
  EXPECT_EQ(logoMimeType("Square44x44Logo.ico"), "image/x-icon");
  EXPECT_EQ(logoMimeType("Assets/LOGO.ICO"), "image/x-icon");
  EXPECT_EQ(logoMimeType("Assets/Logo.jpg"), "image/png");
  EXPECT_EQ(logoMimeType("Logo"), "image/png");
  EXPECT_EQ(logoMimeType("icons.ico/Logo"), "image/png");
}

class ConfigTest : public ::testing::Test {
 protected:
  std::filesystem::path config(std::string_view shellVisuals,
                               std::string_view storeId = "9NBLGGH4R315") {
    // Writes the config at Game/Content/MicrosoftGame.Config with the given StoreId and
    // ShellVisuals attributes and returns its path.
    return tree.write(
        "Game/Content/MicrosoftGame.Config",
        fmt::format("<Game><StoreId>{}</StoreId><ShellVisuals {}/></Game>", storeId, shellVisuals));
  }
  FixtureTree tree;
};

TEST_F(ConfigTest, MissingConfiguredLogoFallsThroughToTheNextCandidate) {
  tree.write("Game/Content/Assets/Logo.jpg", "jpeg bytes");
  // Missing.png does not exist, so StoreLogo is tried next; the jpg is labelled image/png,
  // following logoMimeType.
  auto path = config(R"(Square44x44Logo="Assets\Missing.png" StoreLogo="Assets/Logo.jpg")");
  // Letter case of the id and of the tag does not matter.
  EXPECT_EQ(tryLoadIconFromConfig(path, "9nblggh4r315"), dataUri("image/png", "jpeg bytes"));
}

TEST_F(ConfigTest, UsualNamesInTheirOrder) {
  tree.write("Game/Content/Assets/Square44x44Logo.png", "assets png");
  tree.write("Game/Content/MSAssets/Square44x44Logo.ico", "icon bytes");
  // The StoreLogo climbs out of the folder and is rejected, so Outside.png is never read. The
  // MSAssets icon is returned rather than the Assets png, so it comes earlier among the fixed
  // names.
  auto path = config(R"(StoreLogo="../../Outside.png")");
  tree.write("Outside.png", "outside");
  EXPECT_EQ(tryLoadIconFromConfig(path, "9NBLGGH4R315"), dataUri("image/x-icon", "icon bytes"));
}

TEST_F(ConfigTest, Failures) {
  auto path = config(R"(StoreLogo="Logo.png")");
  auto folder = path.parent_path().string();
  // When no candidate exists, the error names the config's folder.
  EXPECT_EQ(tryLoadIconFromConfig(path, "9NBLGGH4R315"), fail("no logo found under " + folder));
  tree.write("Game/Content/Logo.png", "png");
  // A shorter id does not match, and blanks around the StoreId in the file are not trimmed, so
  // both cases give a mismatch.
  EXPECT_EQ(tryLoadIconFromConfig(path, "9NBLGGH4R31"), fail("store ID mismatch"));
  EXPECT_EQ(tryLoadIconFromConfig(config("", " 9NBLGGH4R315 "), "9NBLGGH4R315"),
            fail("store ID mismatch"));
  // A missing config file gives the system's read error.
  auto missing = tryLoadIconFromConfig(tree.root() / "Other" / "MicrosoftGame.Config", "X");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message().find("No such file or directory"), std::string::npos);
}

TEST_F(ConfigTest, FolderNamedLikeALogoIsPassedOver) {
  // A candidate that exists only as a folder is skipped, and the search moves on to the next name.
  tree.write("Game/Content/StoreLogo.png/inside", "");
  tree.write("Game/Content/Square150x150Logo.png", "square");
  EXPECT_EQ(tryLoadIconFromConfig(config(""), "9NBLGGH4R315"), dataUri("image/png", "square"));
}

}  // namespace
}  // namespace vh::games
