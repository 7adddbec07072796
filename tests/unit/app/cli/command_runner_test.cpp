/*
 * Checks runCommand, which carries out a parsed Command against the fixture's App and returns an
 * Answer with an exit status and the out and err texts. run parses and runs with one Translate, so
 * parse problems and answers use the same language. SetUp stores two workspaces: dev with a
 * hotkey, and games with a non-ASCII name and no hotkey. Tests poll with eventually until a
 * workspace is active before they rely on it.
 */
#include "app/cli/command_runner.h"

#include "tests/unit/app/cli/english.h"
#include "tests/unit/app/core/app_fixture.h"

namespace vh::cli {
namespace {

using testing::args;
using testing::eventually;
using testing::writeText;

std::string document(const std::string& id, const std::string& name,
                     const std::string& hotkey = "") {
  // Builds the JSON by plain concatenation with no escaping, so an id, name or hotkey must not
  // contain a quote or a backslash.
  return R"({"workspace_id": ")" + id + R"(", "name": ")" + name + R"(", "hotkey": ")" + hotkey +
         R"(", "launch_sequence": []})";
}

class CommandRunnerTest : public testing::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(app.ensureConfigDirs());
    writeText(workspacesDir() / "dev.json", document("dev", "Development", "Ctrl+Alt+1"));
    writeText(workspacesDir() / "games.json", document("games", "Spiele ünd Spaß"));
  }
  Answer run(std::vector<std::string> words, const Translate& translate = english) {
    return runCommand(app, parseCommandLine(words, translate), translate);
  }
  void activateDev() {
    // An ASSERT inside a helper returns only from the helper, so a failure here does not stop the
    // calling test.
    ASSERT_EQ(run({"activate", "dev"}).exitStatus, 0);
    ASSERT_TRUE(eventually([&] { return app.GetActiveWorkspace() != nullptr; }));
  }
};

TEST_F(CommandRunnerTest, ListIsATableWithTheActiveWorkspaceStarred) {
  activateDev();
  Answer answer = run({"list"});
  EXPECT_EQ(answer.exitStatus, 0);
  // Each column is as wide as its widest entry plus two spaces, counted in characters. "games" is
  // 5 wide, so "dev" gets 4 spaces. "Spiele ünd Spaß" is 15 characters (17 bytes), so NAME is
  // padded to 17. The first column is "* " for the active workspace. The last column is not
  // padded, so the games line ends at its name.
  EXPECT_EQ(answer.out,
            "  ID     NAME             HOTKEY\n"
            "* dev    Development      Ctrl+Alt+1\n"
            "  games  Spiele ünd Spaß\n");
  EXPECT_EQ(answer.err, "");
}

TEST_F(CommandRunnerTest, ListAsJsonNamesTheActiveWorkspace) {
  auto listed = [&] { return json::parseFirst(run({"list", "--json"}).out).value(); };
  json::Value before = listed();
  EXPECT_EQ(before["active"], nullptr);
  ASSERT_EQ(before["workspaces"].size(), 2u);
  EXPECT_EQ(before["workspaces"][0]["hotkey"], "Ctrl+Alt+1");

  activateDev();
  json::Value after = listed();
  EXPECT_EQ(after["active"], "dev");
  EXPECT_EQ(after["workspaces"][0]["active"], true);
  EXPECT_EQ(after["workspaces"][1]["active"], false);
  EXPECT_EQ(after["workspaces"][1]["name"], "Spiele ünd Spaß");
}

TEST_F(CommandRunnerTest, AnEmptyLibraryListsAsASentenceOrAnEmptyList) {
  fs::remove(workspacesDir() / "dev.json");
  fs::remove(workspacesDir() / "games.json");
  EXPECT_EQ(run({"list"}).out, "There are no workspaces.\n");
  EXPECT_EQ(json::parseFirst(run({"list", "--json"}).out).value()["workspaces"].size(), 0u);
}

TEST_F(CommandRunnerTest, UnknownIdSaysSoListsTheIdsAndStartsNothing) {
  Answer answer = run({"activate", "nope"});
  // An unknown id exits with 2 and lists the stored ids on err, separated by commas.
  EXPECT_EQ(answer.exitStatus, 2);
  EXPECT_EQ(answer.err, "No workspace has the id nope.\nWorkspaces: dev, games\n");
  EXPECT_EQ(answer.out, "");
  EXPECT_EQ(app.GetActiveWorkspace(), nullptr);
}

TEST_F(CommandRunnerTest, ErrorsCarryTheTextThePageShows) {
  // An id the library refuses, and a stored file that no longer loads.
  writeText(workspacesDir() / "broken.json", "{");
  for (std::string id : {"a/b", "broken"}) {
    Answer answer = run({"activate", id});
    // An id the library refuses exits with 1 and passes on the error text that the call itself
    // gives. A stored file that does not load exits with 2, as an unknown id does.
    EXPECT_EQ(answer.exitStatus, id == "broken" ? 2 : 1) << id;
    if (id == "a/b") {
      EXPECT_EQ(answer.err, callError("ActivateWorkspace", args(id)) + "\n");
    }
  }
  // Without the workspace folder, GetWorkspaces itself fails, so list exits with 1.
  fs::remove_all(workspacesDir());
  Answer listing = run({"list"});
  EXPECT_EQ(listing.exitStatus, 1);
  EXPECT_EQ(listing.err, callError("GetWorkspaces") + "\n");
}

TEST_F(CommandRunnerTest, TeardownNamesWhatItEndedAndIsCalmWhenNothingIsActive) {
  EXPECT_EQ(run({"teardown"}).out, "No workspace is active.\n");
  activateDev();
  Answer answer = run({"teardown"});
  EXPECT_EQ(answer.exitStatus, 0);
  EXPECT_EQ(answer.out, "Tore down dev.\n");
  EXPECT_EQ(app.GetActiveWorkspace(), nullptr);
}

TEST_F(CommandRunnerTest, AnswersSpeakTheCataloguesLanguage) {
  tray::CatalogueSource catalogues = [](std::string_view code) -> std::optional<std::string_view> {
    if (code == "de") return R"({"cli.activating": "Aktiviere {{id}}.", "cli.list.id": "KENNUNG"})";
    return std::nullopt;
  };
  Translate german = catalogueTranslate("de", catalogues);
  EXPECT_EQ(run({"activate", "dev"}, german).out, "Aktiviere dev.\n");
  ASSERT_TRUE(eventually([&] { return app.GetActiveWorkspace() != nullptr; }));
  // KENNUNG is longer than any id, so the first column widens to its 7 characters plus two spaces.
  EXPECT_TRUE(run({"list"}, german).out.starts_with("  KENNUNG  NAME"));
  // A language without a catalogue falls back to English.
  EXPECT_EQ(run({"teardown"}, catalogueTranslate("fr", catalogues)).out, "Tore down dev.\n");
}

TEST_F(CommandRunnerTest, InvalidCommandsFailWithTheirProblem) {
  Answer answer = run({"frobnicate"});
  EXPECT_EQ(answer.exitStatus, 2);
  EXPECT_EQ(answer.err, "Unknown command: frobnicate. See vornhall --help.\n");
}

}  // namespace
}  // namespace vh::cli
