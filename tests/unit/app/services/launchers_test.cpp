/*
 * Tests how a workspace becomes a desktop-entry launcher. It covers the stem and Exec quoting
 * helpers, the text launcherEntry builds and its refusal of control characters, and the data-URI
 * round trip used for image icons. Through the fixture's call(), it also covers CreateLauncher and
 * DeleteWorkspace writing and removing files under the data directory set on fakes.files.
 */
#include "app/services/launchers.h"

#include <gtest/gtest.h>

#include "games/data_uri.h"
#include "tests/unit/app/core/app_fixture.h"

namespace vh {
namespace {

using testing::args;
using testing::readText;
using testing::writeText;

// Characters like those of dev-2 pass through. Every other byte, '_' included, becomes '_' plus
// two lower-case hex digits, one group per UTF-8 byte, so '..' cannot survive as a
// parent-directory name.
TEST(LauncherTextTest, StemsKeepPlainIdsAndEncodeEveryOtherByte) {
  EXPECT_EQ(launcherStem("dev-2"), "dev-2");
  EXPECT_EQ(launcherStem("my work"), "my_20work");
  EXPECT_EQ(launcherStem("a_b"), "a_5fb");  // '_' itself is encoded, so stems never collide
  EXPECT_EQ(launcherStem(".."), "_2e_2e");
  EXPECT_EQ(launcherStem("ü"), "_c3_bc");
}

// A double quote, backtick, dollar sign and backslash each get a backslash, and '%' is doubled.
// ';', '&' and spaces stay as they are, enclosed by the quotes.
TEST(LauncherTextTest, ExecArgumentsAreQuotedByTheDesktopEntryRules) {
  EXPECT_EQ(quotedExecArgument("dev"), R"("dev")");
  EXPECT_EQ(quotedExecArgument(R"(a"b`c$d\e)"), R"("a\"b\`c\$d\\e")");
  EXPECT_EQ(quotedExecArgument("100%"), R"("100%%")");
  EXPECT_EQ(quotedExecArgument("x; rm -rf ~ &"), R"("x; rm -rf ~ &")");
}

TEST(LauncherTextTest, EntryRunsActivateWithTheIdAsOneEscapedArgument) {
  auto entry = launcherEntry({.workspaceId = R"(a"$b\c)",
                              .workspaceName = "Work\nand play",
                              .program = "/opt/my apps/vornhall"},
                             "org.vornhall.Vornhall");
  ASSERT_TRUE(entry);
  // Quoting first, then the string escape doubles each backslash.
  EXPECT_NE(entry->find(R"(Exec="/opt/my apps/vornhall" activate "a\\"\\$b\\\\c")"),
            std::string::npos)
      << *entry;
  // The newline in the name is written as a backslash and n, keeping the name on its one Name
  // line.
  EXPECT_NE(entry->find("Name=Work\\nand play\n"), std::string::npos);
  EXPECT_NE(entry->find("Icon=org.vornhall.Vornhall\n"), std::string::npos);

  // An id beginning with '-' is preceded by the end-of-options marker '--'.
  auto dashed = launcherEntry({.workspaceId = "-x", .workspaceName = "", .program = "/v"}, "i");
  ASSERT_TRUE(dashed);
  EXPECT_NE(dashed->find("Exec=\"/v\" activate -- \"-x\"\n"), std::string::npos);
  EXPECT_NE(dashed->find("Name=-x\n"), std::string::npos);  // no name: the id stands in
}

TEST(LauncherTextTest, ControlCharactersInTheIdAreRefused) {
  for (std::string id : {std::string("a\nb"), std::string("a\tb"), std::string("a\x1b")}) {
    auto entry = launcherEntry({.workspaceId = id, .workspaceName = "n", .program = "/v"}, "i");
    EXPECT_FALSE(entry) << id;
  }
}

// Payloads of one, two and three bytes cover each base64 padding case. The last sample is built
// with an explicit length of 6 so its zero byte is kept.
TEST(LauncherTextTest, DataUrisDecodeBackToTheirBytes) {
  for (std::string bytes :
       {std::string("a"), std::string("ab"), std::string("abc"), std::string("\x89PNG\0\xff", 6)}) {
    auto decoded = games::decodeDataUri(games::dataUri("image/png", bytes));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->mimeType, "image/png");
    EXPECT_EQ(decoded->bytes, bytes);
  }
  // The refused inputs are empty text, no base64 marker, an empty payload, a plain icon name, a
  // three-character payload, and a character outside the base64 alphabet.
  for (std::string_view bad : {"", "data:image/png,abc", "data:image/png;base64,", "fa-icon",
                               "data:image/png;base64,abc", "data:image/png;base64,ab!="})
    EXPECT_FALSE(games::decodeDataUri(bad)) << bad;
}

class LauncherFilesTest : public testing::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(app.ensureConfigDirs());
    fakes.files.setDataDir(dataDir());
  }
  fs::path dataDir() const { return folder.path() / "data"; }
  // Stores a workspace file named after the id, with the name Night shift and the given icon text,
  // which stays an empty string when no icon is passed.
  void store(const std::string& id, const std::string& icon = "") {
    writeText(workspacesDir() / (id + ".json"), R"({"workspace_id": ")" + id +
                                                    R"(", "name": "Night shift", "icon": ")" +
                                                    icon + R"(", "launch_sequence": []})");
  }
};

TEST_F(LauncherFilesTest, LauncherCarriesTheWorkspaceAndDeletingRemovesIt) {
  store("night");
  auto path = call("CreateLauncher", args("night"));
  ASSERT_TRUE(path) << path.error().message();
  // The launcher path is applications/vornhall-<stem>.desktop under the data directory.
  fs::path file = dataDir() / "applications" / "vornhall-night.desktop";
  EXPECT_EQ(*path, file.string());
  std::string entry = readText(file);
  EXPECT_NE(entry.find("Name=Night shift\n"), std::string::npos);
  EXPECT_NE(entry.find(R"(Exec="/opt/vornhall/vornhall" activate "night")"), std::string::npos);

  ASSERT_TRUE(call("DeleteWorkspace", args("night")));
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(LauncherFilesTest, AnImageIconIsWrittenBesideAndReplacedByTheProgramsIcon) {
  store("night", games::dataUri("image/png", "PNGBYTES"));
  ASSERT_TRUE(call("CreateLauncher", args("night")));
  // An image icon is decoded into launcher-icons/<id>.png, and the entry names that absolute path.
  fs::path icon = dataDir() / "vornhall" / "launcher-icons" / "night.png";
  EXPECT_EQ(readText(icon), "PNGBYTES");
  fs::path file = dataDir() / "applications" / "vornhall-night.desktop";
  EXPECT_NE(readText(file).find("Icon=" + icon.string() + "\n"), std::string::npos);

  // Stored again without an image: the old icon goes, the program's icon stands in.
  store("night", "fa-moon");
  ASSERT_TRUE(call("CreateLauncher", args("night")));
  EXPECT_FALSE(fs::exists(icon));
  EXPECT_NE(readText(file).find("Icon=org.vornhall.Vornhall\n"), std::string::npos);

  ASSERT_TRUE(call("DeleteWorkspace", args("night")));
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(LauncherFilesTest, RefusalsCarryTheLibrarysErrors) {
  EXPECT_TRUE(callError("CreateLauncher", args("missing")).starts_with("failed to load target"));
  // An id with a slash is refused with exactly the error activation gives.
  EXPECT_EQ(callError("CreateLauncher", args("a/b")), callError("ActivateWorkspace", args("a/b")));
  store("night");
  fakes.files.setDataDir(std::unexpected(Error("no home")));
  EXPECT_EQ(callError("CreateLauncher", args("night")),
            "failed to resolve user data directory: no home");
  // When the data directory lookup fails, nothing is created, not even the data folder itself.
  EXPECT_FALSE(fs::exists(dataDir()));
}

}  // namespace
}  // namespace vh
