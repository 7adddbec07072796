/*
 * Checks how App keeps its settings, locale and window state in the user's configuration folder,
 * using the fixture's fake shell and file locations. Also checks the free helpers that name
 * unreadable files, keep them aside and match locales. Settings come from settings.json: a
 * missing, malformed or mistyped file reads as the whole default AppSettings. A save writes
 * indented JSON that leaves out unset fields and sets the sign-in entry through the shell. Window
 * state is written only after startup and restored only at 950 by 650 or larger. Before a save
 * replaces a file that does not read, the old bytes are copied to a .corrupt- name beside it.
 */
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <csignal>
#include <regex>
#include <set>

#include "app/config/unreadable_files.h"

#include "tests/fakes/fake_tray.h"
#include "tests/unit/app/core/app_fixture.h"

namespace vh {
namespace {

using testing::args;
using testing::parsed;
using testing::readText;
using testing::writeText;

class ConfigurationTest : public testing::AppTest {};

TEST_F(ConfigurationTest, FreshUserGetsDefaultsAndFirstLocaleIsDetectedAndStored) {
  fakes.shell.setLocale(std::string("de-AT"));
  ASSERT_FALSE(fs::exists(configDir()));

  auto settings = call("GetSettings");
  ASSERT_TRUE(settings);
  EXPECT_EQ(json::write(*settings, false),
            R"({"auto_start_docker":false,"auto_start_app":false,"trigger_rules":null})");

  // GetLocale reduces the shell's de-AT to the supported de, and de ends up stored in
  // settings.json.
  auto locale = call("GetLocale");
  ASSERT_TRUE(locale);
  EXPECT_EQ(*locale, "de");
  // Uses two-space indentation with no newline at the end, and locale comes after the other
  // fields.
  EXPECT_EQ(readText(settingsFile()),
            "{\n  \"auto_start_docker\": false,\n  \"auto_start_app\": "
            "false,\n  \"trigger_rules\": null,\n  \"locale\": \"de\"\n}");
  EXPECT_TRUE(log.contains("[SYSTEM] Auto-start configured in registry: false"));
  // Exactly one auto-start call, set to off, reached the shell.
  EXPECT_EQ(fakes.shell.autoStarts(),
            (std::vector<std::pair<bool, std::string>>{{false, "/opt/vornhall/vornhall"}}));
}

TEST_F(ConfigurationTest, HandEditedUnsupportedLocaleIsRepairedToEnglish) {
  writeText(settingsFile(), R"({"auto_start_docker": true, "locale": "fr"})");
  // fr is not supported, so English is given and written back into the same record.
  EXPECT_EQ(*call("GetLocale"), "en");
  auto stored = decodeSettings(readText(settingsFile()));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Locale, "en");
  EXPECT_TRUE(stored->AutoStartDocker);  // the rest of the record survives the repair
}

TEST_F(ConfigurationTest, SupportedStoredLocaleIsGivenWithoutWriting) {
  writeText(settingsFile(), R"({"locale":"pt-BR"})");
  EXPECT_EQ(*call("GetLocale"), "pt-BR");
  // The bytes stay as they were written, compact form included, because nothing is saved.
  EXPECT_EQ(readText(settingsFile()), R"({"locale":"pt-BR"})");
}

TEST_F(ConfigurationTest, SetLocaleComparesExactlyAndRelabelsTheTray) {
  testing::FakeTray tray;
  app.startup(framework, &tray);

  // The tag comparison is case-sensitive. A refused locale leaves both the stored locale and the
  // tray label unchanged.
  EXPECT_EQ(callError("SetLocale", args("PT-BR")), "unsupported locale: PT-BR");
  EXPECT_EQ(decodeSettings(readText(settingsFile()))->Locale, "en");  // as start-up stored it
  ASSERT_TRUE(call("SetLocale", args("pt-BR")));
  EXPECT_EQ(decodeSettings(readText(settingsFile()))->Locale, "pt-BR");
  // Set-up and the language start-up stored, then the change.
  EXPECT_EQ(tray.calls(), (std::vector<std::string>{"setup", "en", "pt-BR"}));
}

TEST_F(ConfigurationTest, MalformedOrMistypedSettingsGiveTheWholeDefaultRecord) {
  // Each text fails in a different way: not JSON, a number for locale, an object for
  // trigger_rules, and a top-level array. In every case auto_start_app true is lost along with
  // everything else.
  for (const char* text : {"{not json", R"({"auto_start_app": true, "locale": 5})",
                           R"({"auto_start_app": true, "trigger_rules": {}})", "[]"}) {
    writeText(settingsFile(), text);
    EXPECT_EQ(app.GetSettings(), AppSettings{}) << text;
  }
}

TEST_F(ConfigurationTest, SettingsRoundTripKeepsEmptyRulesApartFromNeverSetOnes) {
  ASSERT_TRUE(call("SaveSettings", args(parsed(R"({"TRIGGER_RULES": [], "Locale": "",
      "context_view_mode": "", "template_view_mode": "grid", "unknown": 1})"))));
  // TRIGGER_RULES is matched regardless of case, and its empty list is written as [], while a rule
  // list that was never set reads back as null. Empty strings and the unknown key are left out.
  EXPECT_EQ(readText(settingsFile()),
            "{\n  \"auto_start_docker\": false,\n  \"auto_start_app\": false,\n  "
            "\"trigger_rules\": [],\n  \"template_view_mode\": \"grid\"\n}");

  ASSERT_TRUE(call("SaveSettings", args(parsed(R"({"trigger_rules": [
      {"process_name": "code.exe", "workspace_id": "dev<1>"}]})"))));
  auto settings = call("GetSettings");
  EXPECT_EQ(json::write(*settings, false),
            R"({"auto_start_docker":false,"auto_start_app":false,"trigger_rules":[)"
            R"({"process_name":"code.exe","workspace_id":"dev\u003c1\u003e"}]})");
}

TEST_F(ConfigurationTest, MonitorRulesRoundTripAndAreLeftOutWhenThereAreNone) {
  ASSERT_TRUE(call("SaveSettings", args(parsed(R"({"monitor_rules": []})"))));
  // Unlike trigger_rules, an empty monitor list is not written at all.
  EXPECT_EQ(readText(settingsFile()).find("monitor_rules"), std::string::npos);

  const std::string rules =
      R"([{"monitors":[{"x":0,"y":0,"width":1920,"height":1080},)"
      R"({"x":-2560,"y":-360,"width":2560,"height":1440}],"workspace_id":"dock"}])";
  // Negative coordinates survive the round trip.
  ASSERT_TRUE(call("SaveSettings", args(parsed(R"({"monitor_rules": )" + rules + "}"))));
  EXPECT_EQ(json::write(*call("GetSettings"), false),
            R"({"auto_start_docker":false,"auto_start_app":false,"trigger_rules":null,)"
            R"("monitor_rules":)" +
                rules + "}");
  // A monitor given as text is a mistyped file: the whole default record, as for other fields.
  writeText(settingsFile(), R"({"auto_start_app": true, "monitor_rules": [{"monitors": ["x"]}]})");
  EXPECT_EQ(app.GetSettings(), AppSettings{});
}

TEST_F(ConfigurationTest, NotificationsAreOnUntilTurnedOffAndOnlyTheirRefusalIsWritten) {
  EXPECT_TRUE(app.GetSettings().Notifications);
  ASSERT_TRUE(call("SaveSettings", args(parsed(R"({"notifications": false})"))));
  EXPECT_FALSE(app.GetSettings().Notifications);
  EXPECT_EQ(readText(settingsFile()),
            "{\n  \"auto_start_docker\": false,\n  \"auto_start_app\": false,\n  "
            "\"trigger_rules\": null,\n  \"notifications\": false\n}");
  // True, null and a missing key all mean on, and each one leaves the key out of the file.
  for (const char* saved : {R"({"notifications": true})", R"({"notifications": null})", "{}"}) {
    ASSERT_TRUE(call("SaveSettings", args(parsed(saved))));
    EXPECT_TRUE(app.GetSettings().Notifications) << saved;
    EXPECT_EQ(readText(settingsFile()).find("notifications"), std::string::npos) << saved;
  }
}

TEST_F(ConfigurationTest, SignInEntryFailureIsLoggedAndTheSaveStillSucceeds) {
  fakes.shell.failAutoStart("access denied");
  AppSettings settings;
  settings.AutoStartApp = true;
  ASSERT_TRUE(app.SaveSettings(settings));
  EXPECT_TRUE(log.contains("[ERROR] Failed to set auto-start in registry: access denied"));
  EXPECT_TRUE(decodeSettings(readText(settingsFile()))->AutoStartApp);
}

TEST_F(ConfigurationTest, PlatformConfigurationDirectoryHoldsTheVornhallFolder) {
  fakes.files.setConfigDir(folder.path() / "user-config");
  App located(fakes.platform());
  ASSERT_TRUE(located.SaveSettings({}));
  EXPECT_TRUE(fs::exists(folder.path() / "user-config" / "Vornhall" / "settings.json"));

  // Resolved on every use: a folder the platform cannot name fails the next call.
  fakes.files.setConfigDir(std::unexpected(Error("$HOME is not defined")));
  EXPECT_EQ(located.SaveSettings({}).error().message(),
            "failed to resolve user config directory: $HOME is not defined");
}

TEST_F(ConfigurationTest, NoConfigurationDirectoryFailsEveryWriteAndReadsDefaults) {
  App homeless(fakes.platform(), ConfigPaths::unavailable(Error("$HOME is not defined")));
  homeless.manager().SetOnLog(log.sink());
  EXPECT_EQ(homeless.GetSettings(), AppSettings{});
  EXPECT_EQ(homeless.SaveSettings({}).error().message(),
            "failed to resolve user config directory: $HOME is not defined");
  // SetLocale puts its own prefix in front of the same resolving error.
  EXPECT_EQ(homeless.SetLocale("de").error().message(),
            "failed to persist locale: failed to resolve user config directory: $HOME is not "
            "defined");
  EXPECT_EQ(homeless.GetWorkspaces().error().message(),
            "failed to resolve user config directory: $HOME is not defined");
  EXPECT_FALSE(homeless.loadWindowState());
  EXPECT_TRUE(fakes.shell.autoStarts().empty());  // nothing happens before the path resolves
}

// Windows has no file-size limit to make a write fail half-way; the atomic replacement is the
// same code there.
#ifndef _WIN32
// A write that fails half-way (the file-size limit stops it) leaves the previous file as it
// was, and the failure reaches the caller.
TEST_F(ConfigurationTest, FailedWriteLeavesThePreviousSettingsIntact) {
  // Stores a known settings file first, so the failed save has something to leave untouched.
  ASSERT_TRUE(call("SetLocale", args("nl")));
  std::string before = readText(settingsFile());

  AppSettings huge;
  huge.Locale = "nl";
  // 64 KiB of text, far past the 4096-byte limit set below.
  huge.ContextViewMode = std::string(64 * 1024, 'x');
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // POSIX sends SIGXFSZ when a write passes the file-size limit, and by default that ends the
  // process. Ignoring the signal makes the write fail with an error instead.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &limited);
  auto result = app.SaveSettings(huge);
  // The limit and the handler are restored before any check, so later writes in this test and in
  // the fixture run without the limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(result);
  // The previous bytes are unchanged, so the failed write never reached settings.json itself.
  EXPECT_EQ(readText(settingsFile()), before);
}
#endif

TEST_F(ConfigurationTest, WindowStateBelowTheMinimumSizeIsIgnored) {
  const fs::path file = configDir() / "window_state.json";
  struct Case {
    const char* text;
    bool restored;
  } cases[] = {
      {R"({"x": 10, "y": 20, "width": 949, "height": 700})", false},
      {R"({"x": 10, "y": 20, "width": 1200, "height": 649})", false},
      {R"({"x": 10, "y": 20, "width": 950, "height": 650})", true},
      {R"({"x": 10.5, "y": 20, "width": 1200, "height": 800})", false},
      {"garbage", false},
  };
  for (const auto& c : cases) {
    writeText(file, c.text);
    EXPECT_EQ(app.loadWindowState().has_value(), c.restored) << c.text;
  }
  fs::remove(file);
  EXPECT_FALSE(app.loadWindowState());
}

TEST_F(ConfigurationTest, SaveWindowStateWritesTheFrameworkGeometryOnlyAfterStartup) {
  // Before startup there is no framework geometry to save, so nothing is written.
  app.SaveWindowState();
  EXPECT_FALSE(fs::exists(configDir() / "window_state.json"));

  app.startup(framework);
  framework.setGeometry(-20, 35, 1280, 720);
  // beforeClose saves the window state, negative x included.
  app.beforeClose();
  EXPECT_EQ(readText(configDir() / "window_state.json"),
            "{\n  \"x\": -20,\n  \"y\": 35,\n  \"width\": 1280,\n  \"height\": 720\n}");
}

// The files kept aside beside `file`, by name.
std::vector<std::string> keptAside(const fs::path& file) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().starts_with(file.filename().string() + ".corrupt-"))
      names.push_back(entry.path().filename().string());
  return names;
}

// Runs the same steps for settings, window state and a workspace file.
TEST_F(ConfigurationTest, AnUnreadableFileIsKeptAsideBeforeASaveReplacesIt) {
  ASSERT_TRUE(app.ensureConfigDirs());
  app.startup(framework);
  Workspace document;
  document.WorkspaceID = "w";
  document.Name = "Saved";
  struct Case {
    fs::path file;
    std::function<Result<void>()> save;
  } cases[] = {
      {settingsFile(), [&] { return app.SaveSettings(AppSettings{}); }},
      {configDir() / "window_state.json",
       [&]() -> Result<void> {
         app.SaveWindowState();
         return {};
       }},
      {workspacesDir() / "w.json", [&] { return app.SaveWorkspace(document); }},
  };
  for (const auto& c : cases) {
    const std::string name = c.file.filename().string();
    // Readable files are replaced without a copy.
    ASSERT_TRUE(c.save()) << name;
    ASSERT_TRUE(c.save()) << name;
    EXPECT_TRUE(keptAside(c.file).empty()) << name;

    // Unreadable twice: both copies are kept.
    std::set<std::string> texts = {"{ \"edited\": by hand", "[\"cut short"};
    for (const std::string& text : texts) {
      // Each text is written and then saved over. Both saves can fall in the same second, which
      // the -2 ending in the name allows for.
      writeText(c.file, text);
      ASSERT_TRUE(c.save()) << name;
    }
    auto aside = keptAside(c.file);
    ASSERT_EQ(aside.size(), 2u) << name;
    std::set<std::string> kept;
    for (const auto& copy : aside) {
      EXPECT_TRUE(std::regex_match(copy, std::regex(R"(.*\.corrupt-\d{8}T\d{6}Z(-2)?)"))) << copy;
      // Start-up hands the log to the page.
      auto lines = framework.logLines();
      EXPECT_NE(std::find(lines.begin(), lines.end(),
                          "[SYSTEM] " + name + " could not be read; kept aside as " + copy),
                lines.end());
      kept.insert(readText(c.file.parent_path() / copy));
    }
    // Comparing sets checks the copies' contents regardless of which name each copy got.
    EXPECT_EQ(kept, texts) << name;
    // After each save the file holds an object again.
    EXPECT_NE(readText(c.file).find('{'), std::string::npos) << name;
  }
  // The kept copies are no workspace files: the listing passes them over.
  auto listed = app.GetWorkspaces();
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->size(), 1u);
}

// The name is the file name, then .corrupt-, then the UTC year, month, day, T, hours, minutes,
// seconds and Z. A second copy at the same instant gets -2 instead of overwriting the first.
TEST(UnreadableFiles, CopiesAreNamedAfterTheFileAndTheUniversalTimeAndNeverReplaced) {
  auto at = std::chrono::sys_days{std::chrono::year{2026} / 12 / 16} + std::chrono::hours{18} +
            std::chrono::minutes{28} + std::chrono::seconds{5};
  EXPECT_EQ(asideName("/config/Vornhall/settings.json", at),
            fs::path("/config/Vornhall/settings.json.corrupt-20261216T182805Z"));

  testing::TempFolder folder;
  fs::path file = folder.path() / "settings.json";
  auto readsAsObject = [](std::string_view text) { return text.starts_with("{"); };
  for (const char* text : {"first", "second"}) {
    writeText(file, text);
    ASSERT_TRUE(keepUnreadableFileAside(file, readsAsObject, nullptr, at));
  }
  EXPECT_EQ(readText(folder.path() / "settings.json.corrupt-20261216T182805Z"), "first");
  EXPECT_EQ(readText(folder.path() / "settings.json.corrupt-20261216T182805Z-2"), "second");
  writeText(file, "{}");
  // A file that passes the check is left in place, and the result holds no copy name.
  auto kept = keepUnreadableFileAside(file, readsAsObject, nullptr, at);
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->has_value());
  EXPECT_EQ(readText(file), "{}");
}

// A supported tag matches exactly; otherwise the language alone decides, so pt-PT becomes pt-BR,
// de-AT becomes de and es-419 becomes es. An unsupported language, an empty tag or a malformed tag
// gives en.
TEST(LocaleMatching, SupportedTagFromTheUserLocale) {
  struct Case {
    const char* userLocale;
    const char* tag;
  } cases[] = {
      {"pt-BR", "pt-BR"}, {"pt-PT", "pt-BR"}, {"de-DE", "de"},      {"de-AT", "de"},
      {"en-US", "en"},    {"ja-JP", "en"},    {"nl-BE", "nl"},      {"es-419", "es"},
      {"pl", "pl"},       {"", "en"},         {"not a tag!", "en"},
  };
  for (const auto& c : cases) EXPECT_EQ(matchSupportedLocale(c.userLocale), c.tag) << c.userLocale;
}

TEST(LocaleMatching, DetectFallsBackToEnglishWhenThePlatformCannotTell) {
  testing::FakeShell shell;
  shell.setLocale(fail("no locale"));
  // A failing shell lookup gives en rather than an error.
  EXPECT_EQ(LocaleResolver(shell).Detect(), "en");
  shell.setLocale(std::string("de-CH"));
  EXPECT_EQ(LocaleResolver(shell).Detect(), "de");
}

}  // namespace
}  // namespace vh
