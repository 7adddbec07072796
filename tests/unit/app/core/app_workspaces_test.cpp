/*
 * Tests the workspace library through App's operations table: listing, saving, deleting and
 * activating the JSON files in the workspaces folder. Every save and delete also updates the
 * workspace's hotkey registration. Documents are either written straight into the folder or sent
 * through SaveWorkspace. Results are checked on disk, in the fake hotkey service and in the test's
 * log. Activation runs as its own task, so those tests wait with eventually.
 */
#include "base/text.h"
#include "tests/unit/app/core/app_fixture.h"

namespace vh {
namespace {

using testing::args;
using testing::eventually;
using testing::parsed;
using testing::readText;
using testing::writeText;

// Builds a minimal workspace document. Extra is pasted before the closing brace, so it must begin
// with a comma. When extra brings its own "launch_sequence", the document holds that key twice,
// and the tests expect the later one to count.
std::string document(const std::string& id, const std::string& extra = "") {
  return R"({"workspace_id": ")" + id + R"(", "name": "Name )" + id +
         R"(", "launch_sequence": [])" + extra + "}";
}

// Creates the configuration folders first, so the workspaces folder exists and starts empty.
class LibraryTest : public testing::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(app.ensureConfigDirs());
  }
  // Returns the listed ids in order; a failed or non-array result gives an empty vector.
  std::vector<std::string> listedIds() {
    auto list = call("GetWorkspaces");
    std::vector<std::string> ids;
    if (list && list->is_array())
      for (const auto& ws : *list) ids.push_back(ws["workspace_id"].get<std::string>());
    return ids;
  }
};

// Only files ending in .json count, in either case, and a folder named c.json is skipped. "A.JSON"
// sorts before "b.json" because 'A' (0x41) is below 'b' (0x62).
TEST_F(LibraryTest, ListingIsInByteOrderOfJsonFilesOnly) {
  writeText(workspacesDir() / "b.json", document("bee"));
  writeText(workspacesDir() / "A.JSON", document("ay"));
  writeText(workspacesDir() / "notes.txt", document("notes"));
  fs::create_directories(workspacesDir() / "c.json");
  // A file that does not parse and a document with an empty id are both left out.
  writeText(workspacesDir() / "broken.json", "{\"workspace_id\": ");
  writeText(workspacesDir() / "invalid.json", R"({"workspace_id": "", "name": "x"})");

  EXPECT_EQ(listedIds(), (std::vector<std::string>{"ay", "bee"}));
  EXPECT_TRUE(log.lines().empty());  // bad files are left out without a word
}

TEST_F(LibraryTest, EmptyFolderListsAsNullAndMissingFolderIsAnError) {
  // An empty folder lists as null, not as an empty array.
  EXPECT_EQ(*call("GetWorkspaces"), nullptr);
  // Once the folder is removed, the listing becomes an error instead.
  fs::remove_all(workspacesDir());
  EXPECT_TRUE(callError("GetWorkspaces").starts_with("failed to read workspaces folder: open "));
}

// Step 1's id has no icon, and step 2 is not a game, so step 3 is the first resolvable game and
// its icon replaces the stored one in the listing. "games" sorts before "plain".
TEST_F(LibraryTest, FirstResolvableGameIconFillsTheListedIcon) {
  fakes.icons.icons["570"] = "data:image/png;base64,AAA";
  writeText(workspacesDir() / "games.json", document("games", R"(, "icon": "stored",
      "launch_sequence": [
        {"step": 1, "type": "steam_game", "executable": "unknown-id"},
        {"step": 2, "type": "application", "executable": "570"},
        {"step": 3, "type": "steam_game", "executable": "570"}]})"));
  writeText(workspacesDir() / "plain.json", document("plain", R"(, "icon": "stored")"));
  auto list = call("GetWorkspaces");
  ASSERT_TRUE(list);
  EXPECT_EQ((*list)[0]["icon"], "data:image/png;base64,AAA");
  EXPECT_EQ((*list)[1]["icon"], "stored");
  // The filled icon is not written back.
  EXPECT_NE(readText(workspacesDir() / "games.json").find("\"stored\""), std::string::npos);
}

// The test host and the Windows program serve the page while start-up still runs on its own
// thread, so a call may come before the workspaces folder was made.
class BeforeStartUpTest : public testing::AppTest {};

// This fixture never calls ensureConfigDirs, so the folder starts out missing.
TEST_F(BeforeStartUpTest, WritesMakeTheWorkspacesFolderThemselves) {
  ASSERT_FALSE(fs::exists(workspacesDir()));
  EXPECT_TRUE(call("SaveWorkspace", args(parsed(document("early")))));
  EXPECT_TRUE(fs::exists(workspacesDir() / "early.json"));

  // Removing the whole configuration folder shows that InstallTemplate rebuilds it too.
  fs::remove_all(configDir());
  EXPECT_TRUE(call("InstallTemplate", args("kiro_ide")));
  EXPECT_TRUE(fs::exists(workspacesDir() / "kiro_ide.json"));
}

TEST_F(LibraryTest, SaveWritesTheStoredFormAndKeepsTheHotkeyInStep) {
  ASSERT_TRUE(call("SaveWorkspace", args(parsed(document("dev", R"(, "hotkey": "Ctrl+Alt+4")")))));
  // The file on disk is the encoded form of the decoded document, not the JSON the page sent.
  EXPECT_EQ(readText(workspacesDir() / "dev.json"),
            encodeWorkspace(*decodeWorkspace(document("dev", R"(, "hotkey": "Ctrl+Alt+4")"))));
  EXPECT_TRUE(log.contains("[SYSTEM] Updated hotkey Ctrl+Alt+4 for Name dev"));
  EXPECT_TRUE(app.hotkeys().isRegistered("dev"));

  // Saving again with another hotkey replaces the registration; an empty one removes it.
  ASSERT_TRUE(call("SaveWorkspace", args(parsed(document("dev", R"(, "hotkey": "Ctrl+Alt+5")")))));
  // Ctrl+Alt+5 replaced Ctrl+Alt+4: one registration remains, and the old combination no longer
  // answers.
  EXPECT_EQ(fakes.hotkeys.activeCount(), 1u);
  EXPECT_FALSE(fakes.hotkeys.press({os::HotkeyModifier::Control | os::HotkeyModifier::Alt, "4"}));
  ASSERT_TRUE(call("SaveWorkspace", args(parsed(document("dev")))));
  EXPECT_EQ(fakes.hotkeys.activeCount(), 0u);
  EXPECT_FALSE(app.hotkeys().isRegistered("dev"));
}

// A hotkey taken by another program only logs an error; the file is still written.
TEST_F(LibraryTest, HotkeyTakenElsewhereIsLoggedAndTheSaveSucceeds) {
  fakes.hotkeys.takeByOthers({os::HotkeyModifier::Control | os::HotkeyModifier::Alt, "4"});
  ASSERT_TRUE(call("SaveWorkspace", args(parsed(document("dev", R"(, "hotkey": "Ctrl+Alt+4")")))));
  EXPECT_TRUE(log.contains(
      "[ERROR] Failed to register hotkey Ctrl+Alt+4 for Name dev: hotkey already taken by "
      "another program"));
  EXPECT_TRUE(fs::exists(workspacesDir() / "dev.json"));
}

TEST_F(LibraryTest, SaveRefusesInvalidDocumentsWithTheValidationMessage) {
  auto error = callError("SaveWorkspace", args(parsed(R"({"workspace_id": "", "name": "x"})")));
  EXPECT_TRUE(error.starts_with("failed validation: ")) << error;
  // A document that fails validation leaves the folder untouched.
  EXPECT_TRUE(fs::is_empty(workspacesDir()));
}

TEST_F(LibraryTest, DeleteRemovesFileAndHotkeyAndAcceptsAMissingFile) {
  ASSERT_TRUE(call("SaveWorkspace", args(parsed(document("dev", R"(, "hotkey": "Ctrl+Alt+4")")))));
  ASSERT_TRUE(call("DeleteWorkspace", args("dev")));
  EXPECT_FALSE(fs::exists(workspacesDir() / "dev.json"));
  EXPECT_EQ(fakes.hotkeys.activeCount(), 0u);
  // Deleting an id that was never saved still succeeds.
  EXPECT_TRUE(call("DeleteWorkspace", args("never-saved")));
}

// These ids contain a slash, a backslash or a NUL; the length 5 keeps "\0x" inside the string.
TEST_F(LibraryTest, IdsThatCouldLeaveTheFolderAreRefused) {
  // Placed one level above the workspaces folder, where "../outside" would lead.
  writeText(folder.path() / "Vornhall" / "outside.json", document("outside"));
  const std::vector<std::string> ids = {"../outside", "..\\outside", "a/b",
                                        std::string("dev\0x", 5)};
  for (const std::string& id : ids) {
    std::string expected = "invalid workspace id " + quote(id) +
                           ": it must not contain \"/\", \"\\\" or a NUL character";
    Workspace ws;
    ws.WorkspaceID = id;
    ws.Name = "n";
    // All three operations refuse with the same message before touching any file.
    EXPECT_EQ(callError("SaveWorkspace", args(toJson(ws))), expected);
    EXPECT_EQ(callError("DeleteWorkspace", args(id)), expected);
    EXPECT_EQ(callError("ActivateWorkspace", args(id)), expected);
  }
  EXPECT_TRUE(fs::exists(folder.path() / "Vornhall" / "outside.json"));
  EXPECT_TRUE(fs::is_empty(workspacesDir()));
}

// The call returns at once, and the success line appears later from the activation task.
TEST_F(LibraryTest, ActivationRunsInItsOwnTaskAndLogsTheOutcome) {
  writeText(workspacesDir() / "dev.json", document("dev"));
  ASSERT_TRUE(call("ActivateWorkspace", args("dev")));
  ASSERT_TRUE(
      eventually([&] { return log.contains("[SUCCESS] Workspace is fully active and aligned!"); }));
  auto active = call("GetActiveWorkspace");
  ASSERT_TRUE(active);
  EXPECT_EQ((*active)["workspace_id"], "dev");

  // After teardown, GetActiveWorkspace answers null.
  ASSERT_TRUE(call("TeardownActiveWorkspace"));
  EXPECT_EQ(*call("GetActiveWorkspace"), nullptr);
}

// A workspace that cannot be loaded fails inside the call itself, before any task starts, so
// nothing is logged.
TEST_F(LibraryTest, ActivatingAMissingWorkspaceFailsAtOnceAndLogsNothing) {
  auto error = callError("ActivateWorkspace", args("ghost"));
  EXPECT_TRUE(error.starts_with("failed to load target workspace: ")) << error;
  EXPECT_TRUE(log.lines().empty());
}

// The fake process service refuses to start missing-tool. The call still succeeds, and the failure
// shows up as a single log line.
TEST_F(LibraryTest, FailedActivationIsLoggedAsAnError) {
  testing::ProgramScript missing;
  missing.startError = "executable file not found";
  fakes.processes.script("missing-tool", missing);
  writeText(workspacesDir() / "odd.json", document("odd", R"(, "launch_sequence": [
                {"step": 1, "type": "application", "executable": "missing-tool"}])"));
  ASSERT_TRUE(call("ActivateWorkspace", args("odd")));
  EXPECT_TRUE(eventually([&] { return log.count("[ERROR] Activation failed: ") == 1; }));
  EXPECT_EQ(app.GetActiveWorkspace(), nullptr);
}

TEST_F(LibraryTest, HotkeyPressActivatesTheWorkspace) {
  ASSERT_TRUE(call("SaveWorkspace", args(parsed(document("dev", R"(, "hotkey": "Win+Shift+1")")))));
  // "Win" in the hotkey text maps to the Super modifier.
  ASSERT_TRUE(fakes.hotkeys.press({os::HotkeyModifier::Super | os::HotkeyModifier::Shift, "1"}));
  ASSERT_TRUE(eventually([&] { return app.GetActiveWorkspace() != nullptr; }));
  EXPECT_EQ(app.GetActiveWorkspace()->WorkspaceID, "dev");
}

TEST_F(LibraryTest, MonitorsArePassedThroughInTheirNumbering) {
  // Indices are given with the primary monitor as 1, whatever order the desktop reports.
  fakes.desktop.setMonitors({{0, 0, 1920, 1080, false}, {1920, 0, 2560, 1440, true}});
  EXPECT_EQ(json::write(*call("GetMonitors"), false),
            R"([{"index":1,"x":1920,"y":0,"width":2560,"height":1440,"is_primary":true},)"
            R"({"index":2,"x":0,"y":0,"width":1920,"height":1080,"is_primary":false}])");
  fakes.desktop.failMonitors("no display");
  // Unlike CaptureMonitorSet, this passes the desktop's error through without a prefix.
  EXPECT_EQ(callError("GetMonitors"), "no display");
}

}  // namespace
}  // namespace vh
