// Backup, templates, Docker, information and the browser, driven through App's operations
// table as the page drives them.

#include <filesystem>
#include <optional>

#include "tests/unit/app/core/app_fixture.h"

namespace vh {
namespace {

using testing::args;
using testing::eventually;
using testing::readText;
using testing::writeText;

// Looks for a line in the page's log that matches exactly.
class ServiceOperationsTest : public testing::AppTest {
 protected:
  bool loggedLine(const std::string& line) {
    auto lines = framework.logLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(ServiceOperationsTest, TemplatesAreListedAndInstalledThroughTheTable) {
  // Gives the fake icon service an icon for this Steam id, so the Steam template picks it up.
  fakes.icons.icons["2074920"] = "data:image/png;base64,c3RlYW0=";
  auto templates = call("GetTemplates");
  ASSERT_TRUE(templates) << templates.error().message();
  // The platform's set: thirteen on Windows, ten on Linux, without the stores Linux lacks.
#ifdef _WIN32
  ASSERT_EQ(templates->size(), 13u);
  EXPECT_EQ((*templates)[1]["id"], "cold_war_bnet");
#else
  ASSERT_EQ(templates->size(), 10u);
  EXPECT_EQ((*templates)[1]["id"], "steam_descendant");
#endif
  // When an id is missing, records a failure and returns an empty object.
  auto byId = [&](const std::string& id) {
    for (const auto& t : *templates)
      if (t["id"] == id) return t;
    ADD_FAILURE() << "no template " << id;
    return json::Value::object();
  };
  EXPECT_EQ((*templates)[0]["id"], "notepad_dev_flow");
  // The first template has no icon key at all.
  EXPECT_FALSE((*templates)[0].contains("icon"));
  EXPECT_EQ(byId("steam_descendant")["icon"], "data:image/png;base64,c3RlYW0=");
  // The content names a compose file in the configuration folder, with forward slashes.
  EXPECT_NE(byId("quillpad_docker_flow")["content"].get<std::string>().find(
                configDir().generic_string() + "/quillpad-compose.yml"),
            std::string::npos);

  ASSERT_TRUE(app.ensureConfigDirs());
  EXPECT_EQ(*call("InstallTemplate", args("check_operations_terminal")), nullptr);
  // The installed file equals the template's content byte for byte.
  EXPECT_EQ(readText(workspacesDir() / "operations_terminal.json"),
            byId("check_operations_terminal")["content"].get<std::string>());
  // The template's own hotkey is registered on install.
  EXPECT_EQ(fakes.hotkeys.activeCount(), 1u);
  EXPECT_TRUE(
      log.contains("[SUCCESS] Template Operations Terminal (Example) successfully installed!"));
  // The installed workspace is an ordinary one, listed under its document's id.
  auto listed = call("GetWorkspaces");
  ASSERT_TRUE(listed);
  EXPECT_EQ((*listed)[0]["workspace_id"], "operations_terminal");

  // An unknown template id and a missing argument produce different errors.
  EXPECT_EQ(callError("InstallTemplate", args("nope")), "workspace template not found: nope");
  EXPECT_EQ(callError("InstallTemplate"), "InstallTemplate takes 1 argument, got 0");
}

TEST_F(ServiceOperationsTest, BackupNeedsTheWindowAndThenRoundTrips) {
  ASSERT_TRUE(app.ensureConfigDirs());
  writeText(workspacesDir() / "a.json",
            R"({"workspace_id": "a", "name": "A", "hotkey": "Ctrl+Alt+7"})");
  fs::path archive = folder.path() / "backup.zip";
  // Both fake dialogs are set to answer with the archive path.
  framework.answerSaveDialog(archive.string());
  framework.answerOpenDialog(archive.string());

  // Before start-up there is no window to show a dialog on.
  EXPECT_EQ(*call("ExportWorkspaces"), nullptr);
  EXPECT_TRUE(framework.dialogs().empty());

  app.startup(framework);
  EXPECT_EQ(*call("ExportWorkspaces"), nullptr);
  EXPECT_TRUE(loggedLine("[SUCCESS] Exported 1 workspaces to " + archive.string()));
  // Deleting the file before the import shows that the import restores it byte for byte.
  fs::remove(workspacesDir() / "a.json");
  EXPECT_EQ(*call("ImportWorkspaces"), nullptr);
  EXPECT_TRUE(loggedLine("[SUCCESS] Imported 1 workspaces from " + archive.string()));
  EXPECT_EQ(readText(workspacesDir() / "a.json"),
            R"({"workspace_id": "a", "name": "A", "hotkey": "Ctrl+Alt+7"})");

  writeText(folder.path() / "bad.zip", "not a zip");
  framework.answerOpenDialog((folder.path() / "bad.zip").string());
  // A file that is not a zip makes the import fail with the zip error as prefix.
  EXPECT_TRUE(callError("ImportWorkspaces").starts_with("failed to open zip file: "));
  EXPECT_EQ(callError("ExportWorkspaces", args(1)), "ExportWorkspaces takes 0 arguments, got 1");
}

TEST_F(ServiceOperationsTest, DockerInformationAndBrowserOperations) {
  EXPECT_EQ(*call("CheckDockerStatus"), "Running");
  // With docker scripted this way, the status check answers "Not Running".
  fakes.processes.script("docker", testing::ProgramScript{std::nullopt, 1, ""});
  EXPECT_EQ(*call("CheckDockerStatus"), "Not Running");
  // The missing executable comes back as a text value, not as an error, and the log names the path
  // that was tried.
  EXPECT_EQ(*call("StartDocker"), "Docker Desktop executable not found");
  EXPECT_TRUE(log.contains("[ERROR] Docker Desktop not found at standard path: " +
                           fakes.docker.start.program));

  auto info = call("GetAppInfo");
  ASSERT_TRUE(info);
  EXPECT_EQ((*info)["version"], "1.2.2");
  EXPECT_TRUE((*info)["build"].is_string());
  // The page words its texts for the platform and shows the real storage folder.
#ifdef _WIN32
  EXPECT_EQ((*info)["platform"], "windows");
#else
  EXPECT_EQ((*info)["platform"], "linux");
#endif
  // Appending an empty part adds a trailing separator to the folder.
  EXPECT_EQ((*info)["storage_folder"], (workspacesDir() / "").string());
  EXPECT_FALSE(info->contains("window_title_bar"));

  // Only with the title bar given, and after start-up, does the app info include
  // "window_title_bar".
  framework.giveTitleBar();
  app.startup(framework);
  // A browser app window draws its own title bar: the page leaves out its buttons.
  EXPECT_EQ((*call("GetAppInfo"))["window_title_bar"], true);
  EXPECT_EQ(*call("OpenURL", args("https://example.com/manual")), nullptr);
  // A javascript: address answers null but is never opened; only the https address reaches the
  // framework.
  EXPECT_EQ(*call("OpenURL", args("javascript:alert(1)")), nullptr);
  EXPECT_EQ(framework.openedURLs(), std::vector<std::string>{"https://example.com/manual"});
  EXPECT_EQ(callError("OpenURL", args(5)),
            "OpenURL: argument 1: json: cannot unmarshal number 5 into value of type string");
}

// The Settings pane reads the console's start line and whether the desktop offers to turn on its
// extension; enabling answers null, or the desktop's error word for word, and a desktop that
// offers nothing is never asked.
TEST(PlacementLimitsOperations, TheStartLineTheOfferAndTheOutcomeOfEnabling) {
  // The refusal text is passed through unchanged as the enabling error.
  const std::string xwayland = "only X11 (XWayland) windows can be placed";
  const std::string refusal = "GNOME Shell did not enable the extension: it is not installed";
  struct Case {
    const char* name;
    std::string limits;
    bool offered;
    std::optional<std::string> refusal;
    std::string enableError;  // "": enabled
  };
  const Case cases[] = {
      {"a desktop that places every window", "", false, std::nullopt,
       "turning on an extension is not needed on this desktop"},
      {"XWayland with nothing to turn on", xwayland, false, std::nullopt,
       "turning on an extension is not needed on this desktop"},
      {"an extension that turns on", xwayland, true, std::nullopt, ""},
      {"an extension the desktop refuses", xwayland, true, refusal, refusal},
  };
  // One temporary folder is shared, and each case's App gets its own subfolder named after the
  // case.
  testing::TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh fakes for each case, so the count of enable attempts starts at zero.
    testing::FakePlatform fakes;
    fakes.desktop.setPlacementLimits(c.limits);
    if (c.offered) fakes.desktop.offerPlacementExtension(c.refusal);
    // Built directly, without the fixture, so each case's desktop setup comes before the App.
    App app(fakes.platform(), ConfigPaths(folder.path() / c.name));
    auto operations = app.operations();

    auto limits = operations.at("GetPlacementLimits")(args());
    ASSERT_TRUE(limits) << limits.error().message();
    json::Value expected = json::Value::object();
    expected["text"] = c.limits;
    expected["can_enable_extension"] = c.offered;
    EXPECT_EQ(*limits, expected);

    auto enabled = operations.at("EnableDesktopExtension")(args());
    if (c.enableError.empty())
      EXPECT_EQ(enabled.value_or("<failed>"), nullptr);
    else
      EXPECT_EQ(enabled ? "<enabled>" : enabled.error().message(), c.enableError);
    // The desktop is asked to enable only when it offers to; otherwise the "not needed" error
    // comes without asking.
    EXPECT_EQ(fakes.desktop.extensionEnables(), c.offered ? 1 : 0);
  }
}

// Start-up with default settings syncs the sign-in entry once, turned off, and starts no process.
TEST_F(ServiceOperationsTest, StartupWithDockerAutoStartOffOnlySyncsTheSignInEntry) {
  app.startup(framework);
  // Start-up does its work on another thread, so the test waits for the entry.
  EXPECT_TRUE(eventually([&] { return fakes.shell.autoStarts().size() == 1; }));
  app.shutdown();
  EXPECT_EQ(fakes.shell.autoStarts()[0].first, false);
  EXPECT_TRUE(fakes.processes.starts().empty()) << "no docker info without Docker auto-start";
}

}  // namespace
}  // namespace vh
