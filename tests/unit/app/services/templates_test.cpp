/*
 * Tests the workspace templates: the Windows and Linux sets from GetTemplates, whose JSON must
 * decode and mostly re-encode to the same text, and the compose-file path derived from the config
 * folder. It also covers icons for game templates and InstallTemplate writing workspace and
 * compose files through TemplateDeps. folder() wraps a fixed path as a FolderResolver. On
 * non-Windows builds, parseYaml and yamlToJson turn the written compose file into JSON so it can
 * be compared as data.
 */
#include "app/services/templates.h"

#include <gtest/gtest.h>
// libyaml has no MinGW build: the Windows build checks the compose file's text only, the Linux
// build parses it too (the text is the same on both).
#ifndef _WIN32
#include <yaml.h>
#endif

#include <filesystem>
#include <map>

#include "base/files.h"
#include "tests/unit/app/core/app_fixture.h"
#include "tests/unit/support/test_log.h"

namespace fs = std::filesystem;

namespace vh {
namespace {

using testing::LogCollector;
using testing::TempFolder;

// These are the Windows set's ids in the order GetTemplates returns them; the Linux test removes
// three of them.
const std::vector<std::string> kIDs = {
    "notepad_dev_flow",          "cold_war_bnet",    "battlefield_ea",
    "gears_of_war_xbox",         "steam_descendant", "quillpad_docker_flow",
    "check_operations_terminal", "vornhall_ide",     "kiro_ide",
    "vmware_workstation_fedora", "wsl_go_ubuntu",    "wsl_go_tolv",
    "proj_alpha_backend"};

#ifndef _WIN32
// A YAML node as JSON: mappings as objects, sequences as arrays, scalars as text.
json::Value yamlToJson(yaml_document_t& document, yaml_node_t* node) {
  // Child nodes are held by index in the document, so each item and pair is looked up with
  // yaml_document_get_node before recursing. Scalars keep their raw text, which is why retries is
  // "3" in the expected JSON.
  switch (node->type) {
    case YAML_SCALAR_NODE:
      return std::string(reinterpret_cast<char*>(node->data.scalar.value),
                         node->data.scalar.length);
    case YAML_SEQUENCE_NODE: {
      json::Value array = json::Value::array();
      for (auto* item = node->data.sequence.items.start; item < node->data.sequence.items.top;
           ++item)
        array.push_back(yamlToJson(document, yaml_document_get_node(&document, *item)));
      return array;
    }
    case YAML_MAPPING_NODE: {
      json::Value object = json::Value::object();
      for (auto* pair = node->data.mapping.pairs.start; pair < node->data.mapping.pairs.top;
           ++pair) {
        // Keys are converted like any node and then read as text, so the compose file's scalar
        // keys become object keys.
        auto key = yamlToJson(document, yaml_document_get_node(&document, pair->key));
        object[key.get<std::string>()] =
            yamlToJson(document, yaml_document_get_node(&document, pair->value));
      }
      return object;
    }
    default:
      return nullptr;
  }
}

// Only the first document in the text is loaded. On failure, the parser's problem text becomes the
// error and the parser is freed. On success, the document and parser are freed after conversion,
// since the JSON strings are copies of the scalar bytes.
Result<json::Value> parseYaml(const std::string& text) {
  yaml_parser_t parser;
  yaml_parser_initialize(&parser);
  yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()),
                               text.size());
  yaml_document_t document;
  if (!yaml_parser_load(&parser, &document)) {
    std::string problem = parser.problem ? parser.problem : "unknown YAML error";
    yaml_parser_delete(&parser);
    return fail(problem);
  }
  yaml_node_t* root = yaml_document_get_root_node(&document);
  // Input with no document content has no root node and gives a null value.
  json::Value value = root ? yamlToJson(document, root) : json::Value();
  yaml_document_delete(&document);
  yaml_parser_delete(&parser);
  return value;
}
#endif

// The lambda holds its own copy of the path and always succeeds with it.
FolderResolver folder(fs::path path) {
  return [path]() -> Result<fs::path> { return path; };
}

std::vector<WorkspaceTemplate> windowsTemplates(const FolderResolver& configDir,
                                                const WorkspaceIconLookup& iconFor = nullptr) {
  return GetTemplates(configDir, iconFor, {}, windowsTemplateSet());
}

// Throws rather than returning a reference when the id is absent; gtest reports the uncaught
// exception as a failure of the calling test.
const WorkspaceTemplate& byID(const std::vector<WorkspaceTemplate>& templates,
                              const std::string& id) {
  for (const auto& t : templates)
    if (t.ID == id) return t;
  throw std::runtime_error("no template " + id);
}

// Each template needs a name and a description, and its Content must load from disk like a stored
// workspace and carry a hotkey.
TEST(TemplatesTest, ThirteenWindowsTemplatesInOrderWithDocumentsThatLoad) {
  auto templates = windowsTemplates(folder("/home/user/.config/Vornhall"));
  std::vector<std::string> ids;
  for (const auto& t : templates) ids.push_back(t.ID);
  EXPECT_EQ(ids, kIDs);

  TempFolder temp;
  for (const auto& t : templates) {
    SCOPED_TRACE(t.ID);
    EXPECT_FALSE(t.Name.empty());
    EXPECT_FALSE(t.Description.empty());
    // Loaded the way every stored workspace is.
    ASSERT_TRUE(writeFileAtomically(temp.path() / "t.json", t.Content));
    auto workspace = LoadWorkspaceFile(temp.path() / "t.json");
    ASSERT_TRUE(workspace) << workspace.error().message();
    // For these two templates, the id inside the document differs from the template id.
    // Installation names its file after the document's id.
    std::string expectedID = t.ID == "check_operations_terminal" ? "operations_terminal"
                             : t.ID == "wsl_go_tolv"             ? "wsl_go_ubuntu_tolv"
                                                                 : t.ID;
    EXPECT_EQ(workspace->WorkspaceID, expectedID);
    EXPECT_FALSE(workspace->Hotkey.empty());
  }
}

// Re-encoding the decoded document must give back the exact text for all but three templates. Two
// of them write argument arrays on one line, and battlefield_ea has no arguments key at all, so
// those three are checked by searching instead.
TEST(TemplatesTest, DocumentsAreWrittenInTheStoredLayout) {
  auto templates = windowsTemplates(folder("/home/user/.config/Vornhall"));
  for (const auto& t : templates) {
    SCOPED_TRACE(t.ID);
    auto workspace = decodeWorkspace(t.Content);
    ASSERT_TRUE(workspace);
    if (t.ID == "notepad_dev_flow" || t.ID == "proj_alpha_backend") {
      // Argument lists on one line; otherwise the stored layout.
      EXPECT_EQ(t.Content.find("\"arguments\": [\n"), std::string::npos);
      continue;
    }
    if (t.ID == "battlefield_ea") {
      EXPECT_EQ(t.Content.find("\"arguments\""), std::string::npos);
      continue;
    }
    EXPECT_EQ(encodeWorkspace(*workspace), t.Content);
  }
  const auto& notepad = byID(templates, "notepad_dev_flow");
  EXPECT_NE(notepad.Content.find(
                "      \"arguments\": [\"-Command\", \"Write-Host 'Bootstrapping developer "
                "workspace...'; Start-Sleep -Seconds 1\"],\n"),
            std::string::npos);
  EXPECT_NE(byID(templates, "proj_alpha_backend")
                .Content.find("\"arguments\": [\"http://localhost:8080/health\", "),
            std::string::npos);
  for (const char* id : {"wsl_go_ubuntu", "wsl_go_tolv"})
    EXPECT_NE(byID(templates, id).Content.find("\\u0026\\u0026 git pull"), std::string::npos);
}

// The compose path is the config folder with forward slashes, plus quillpad-compose.yml. Argument
// 2 of the first launch step and of the first teardown step carries it.
TEST(TemplatesTest, DockerTemplateNamesTheComposeFileWithForwardSlashes) {
  auto composeArguments = [](const WorkspaceTemplate& t) {
    auto workspace = decodeWorkspace(t.Content);
    EXPECT_TRUE(workspace);
    return std::pair{workspace->LaunchSequence[0].Arguments[2],
                     workspace->TeardownSequence[0].Arguments[2]};
  };
  auto windows = windowsTemplates(folder("C:\\Users\\Ann\\AppData\\Roaming\\Vornhall"));
  EXPECT_EQ(composeArguments(byID(windows, "quillpad_docker_flow")),
            std::pair(std::string("C:/Users/Ann/AppData/Roaming/Vornhall/quillpad-compose.yml"),
                      std::string("C:/Users/Ann/AppData/Roaming/Vornhall/quillpad-compose.yml")));

  // When the folder cannot be resolved, a fixed default Windows profile path is used instead of
  // failing.
  auto unresolved = windowsTemplates([]() -> Result<fs::path> { return fail("no home"); });
  EXPECT_EQ(composeArguments(byID(unresolved, "quillpad_docker_flow")).first,
            "C:/Users/Developer/AppData/Roaming/Vornhall/quillpad-compose.yml");

  // A folder name that needs escaping still gives a readable document naming it exactly.
  auto odd = windowsTemplates(folder("/home/a\"b & c/Vornhall"));
  // Decoding undoes the JSON escaping of the quote, so the argument equals the folder path
  // exactly.
  EXPECT_EQ(composeArguments(byID(odd, "quillpad_docker_flow")).second,
            "/home/a\"b & c/Vornhall/quillpad-compose.yml");
}

// The lookup builds a data URI from the type of any launch step whose type contains game and
// returns empty text otherwise. So only the four game templates get an icon key in toJson.
TEST(TemplatesTest, GameTemplatesCarryTheirIconsAndOthersHaveNoIconKey) {
  auto templates = windowsTemplates(folder("/cfg"), [](const Workspace& w) -> std::string {
    for (const auto& step : w.LaunchSequence)
      if (step.Type.find("game") != std::string::npos) return "data:image/png;base64," + step.Type;
    return "";
  });
  for (const auto& t : templates) {
    SCOPED_TRACE(t.ID);
    bool game = t.ID == "cold_war_bnet" || t.ID == "battlefield_ea" ||
                t.ID == "gears_of_war_xbox" || t.ID == "steam_descendant";
    EXPECT_EQ(toJson(t).contains("icon"), game);
  }
  EXPECT_EQ(byID(templates, "cold_war_bnet").Icon, "data:image/png;base64,battlenet_game");
  json::Value first = toJson(templates[0]);
  std::vector<std::string> keys;
  for (const auto& [key, value] : first.items()) keys.push_back(key);
  // Without an icon, toJson writes exactly these four keys, in this order.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "description", "content"}));
}

// The Linux set: what each template is for stays, the programs are Linux ones.
TEST(TemplatesTest, LinuxTemplatesKeepIdsHotkeysAndPlacesWithLinuxPrograms) {
  // Each Linux template is checked against the Windows template with the same id: workspace id,
  // hotkey, virtual desktop and window placements must match, and Windows-only markers must be
  // absent. steam_descendant instead must equal the Windows text byte for byte.
  auto windows = windowsTemplates(folder("/cfg"));
  auto linux = GetTemplates(folder("/home/ann/.config/Vornhall"), nullptr, {}, linuxTemplateSet());
  std::vector<std::string> ids;
  for (const auto& t : linux) ids.push_back(t.ID);
  std::vector<std::string> expected = kIDs;
  // Battle.net, the EA app and the Xbox app do not exist on Linux.
  std::erase_if(expected, [](const std::string& id) {
    return id == "cold_war_bnet" || id == "battlefield_ea" || id == "gears_of_war_xbox";
  });
  EXPECT_EQ(ids, expected);

  // Collects monitor, x, y, width and height from each launch step that has window rules, in
  // launch order.
  auto places = [](const Workspace& w) {
    std::vector<std::vector<int64_t>> rules;
    for (const auto& step : w.LaunchSequence)
      if (step.WindowRules)
        rules.push_back({step.WindowRules->Monitor, step.WindowRules->X, step.WindowRules->Y,
                         step.WindowRules->Width, step.WindowRules->Height});
    return rules;
  };
  for (const auto& t : linux) {
    SCOPED_TRACE(t.ID);
    EXPECT_FALSE(t.Description.empty());
    auto workspace = decodeWorkspace(t.Content);
    ASSERT_TRUE(workspace) << workspace.error().message();
    EXPECT_EQ(encodeWorkspace(*workspace), t.Content);  // the stored layout
    auto original = decodeWorkspace(byID(windows, t.ID).Content);
    ASSERT_TRUE(original);
    EXPECT_EQ(workspace->WorkspaceID, original->WorkspaceID);
    EXPECT_EQ(workspace->Hotkey, original->Hotkey);
    EXPECT_EQ(workspace->VirtualDesktop, original->VirtualDesktop);
    EXPECT_EQ(places(*workspace), places(*original));
    // The Steam template is the same everywhere (under Proton a game keeps its Windows name).
    if (t.ID == "steam_descendant") continue;
    // These markers catch an .exe name closing a JSON string, powershell, a string starting with
    // cmd, a C: drive path, and an escaped backslash.
    for (const char* windowsOnly : {".exe\"", "powershell", "\"cmd", "C:\\", "\\\\"})
      EXPECT_EQ(t.Content.find(windowsOnly), std::string::npos) << windowsOnly;
  }
  EXPECT_EQ(byID(linux, "steam_descendant").Content, byID(windows, "steam_descendant").Content);
  auto docker = decodeWorkspace(byID(linux, "quillpad_docker_flow").Content);
  ASSERT_TRUE(docker);
  EXPECT_EQ(docker->LaunchSequence[0].Arguments[2],
            "/home/ann/.config/Vornhall/quillpad-compose.yml");
}

// The starter's second launch step runs the editor chosen through the finder, and its first
// teardown step closes the same program. mousepad is preferred over pluma, and with nothing
// installed or no finder, gnome-text-editor is used.
TEST(TemplatesTest, StarterTemplateOpensTheTextEditorThatIsInstalled) {
  auto editorOf = [](const ProgramFinder& installed) {
    auto starter = decodeWorkspace(
        GetTemplates(folder("/cfg"), nullptr, installed, linuxTemplateSet()).front().Content);
    EXPECT_TRUE(starter);
    EXPECT_EQ(starter->LaunchSequence[1].Executable, starter->TeardownSequence[0].ProcessName);
    return starter->LaunchSequence[1].Executable;
  };
  EXPECT_EQ(editorOf([](const std::string& p) { return p == "mousepad" || p == "pluma"; }),
            "mousepad");
  EXPECT_EQ(editorOf([](const std::string& p) { return p == "kate"; }), "kate");
  // None installed: the usual one, whose start then says what to install.
  EXPECT_EQ(editorOf([](const std::string&) { return false; }), "gnome-text-editor");
  EXPECT_EQ(editorOf({}), "gnome-text-editor");
}

// Each test gets a fresh config folder containing a workspaces subfolder. registrations_ records
// every id and hotkey the install asks to register.
class InstallTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_ = temp_.path() / "Vornhall";
    ASSERT_TRUE(createDirectories(config_ / "workspaces"));
  }
  TemplateDeps deps() {
    return {folder(config_), folder(config_ / "workspaces"),
            [this](const std::string& id, const std::string& hotkey) -> Result<void> {
              registrations_[id] = hotkey;
              return fail("hotkey is already registered");  // always taken: must not matter
            },
            log_.sink(), {}};
  }

  TempFolder temp_;
  fs::path config_;
  LogCollector log_;
  std::map<std::string, std::string> registrations_;
};

// check_operations_terminal is saved and registered under its document id. The success line names
// the template by its display name.
TEST_F(InstallTemplateTest, WritesTheWorkspaceFileUnderTheDocumentsID) {
  ASSERT_TRUE(InstallTemplate("check_operations_terminal", deps()));
  auto templates = GetTemplates(folder(config_), nullptr);
  auto written = readWholeFile(config_ / "workspaces" / "operations_terminal.json");
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, byID(templates, "check_operations_terminal").Content);
  EXPECT_FALSE(fs::exists(config_ / "workspaces" / "check_operations_terminal.json"));
  EXPECT_EQ(registrations_,
            (std::map<std::string, std::string>{{"operations_terminal", "Ctrl+Alt+F"}}));
  EXPECT_EQ(log_.lines(), std::vector<std::string>{
                              "[SUCCESS] Template Operations Terminal (Example) successfully "
                              "installed!"});

  ASSERT_TRUE(InstallTemplate("wsl_go_tolv", deps()));
  EXPECT_TRUE(fs::exists(config_ / "workspaces" / "wsl_go_ubuntu_tolv.json"));
}

// The compose file goes into the config folder, the parent of workspaces, and must contain no tab,
// since YAML forbids tabs for indentation. On non-Windows builds its content is also compared as
// data.
TEST_F(InstallTemplateTest, DockerTemplateWritesTheComposeFileToo) {
  ASSERT_TRUE(InstallTemplate("quillpad_docker_flow", deps()));
  auto document = LoadWorkspaceFile(config_ / "workspaces" / "quillpad_docker_flow.json");
  ASSERT_TRUE(document);
  // Written with forward slashes on every platform.
  std::string composePath = (config_ / "quillpad-compose.yml").generic_string();
  EXPECT_EQ(document->LaunchSequence[0].Arguments[2], composePath);
  EXPECT_EQ(document->TeardownSequence[0].Arguments[2], composePath);

  auto compose = readWholeFile(composePath);
  ASSERT_TRUE(compose);
  EXPECT_EQ(compose->find('\t'), std::string::npos);
  EXPECT_NE(compose->find("image: tarnwick/quillpad:latest"), std::string::npos);
#ifndef _WIN32
  auto parsed = parseYaml(*compose);
  ASSERT_TRUE(parsed) << parsed.error().message();
  EXPECT_EQ(*parsed, json::Value::parse(R"({"services": {"quillpad": {
    "image": "tarnwick/quillpad:latest",
    "platform": "linux/amd64",
    "container_name": "quillpad",
    "ports": ["3024:3024"],
    "environment": ["NODE_ENV=production"],
    "restart": "unless-stopped",
    "healthcheck": {
      "test": ["CMD", "wget", "-q", "--spider", "http://localhost:3024"],
      "interval": "30s", "timeout": "10s", "retries": "3", "start_period": "10s"},
    "labels": ["com.centurylinklabs.watchtower.enable=true"]}}})"));
#endif
}

// A second install rewrites the file even after it was edited.
TEST_F(InstallTemplateTest, InstallingTwiceOverwritesTheFirstInstallation) {
  fs::path file = config_ / "workspaces" / "kiro_ide.json";
  ASSERT_TRUE(InstallTemplate("kiro_ide", deps()));
  ASSERT_TRUE(writeFileAtomically(file, "edited"));
  ASSERT_TRUE(InstallTemplate("kiro_ide", deps()));
  EXPECT_NE(*readWholeFile(file), "edited");
}

// Template lookup is case-sensitive, and a workspaces-folder error is passed through unchanged.
// The compose file is written before the workspace file: with the compose folder missing, the
// install stops at the compose step. No log line is written for any failure.
TEST_F(InstallTemplateTest, FailuresKeepTheirMessages) {
  EXPECT_EQ(InstallTemplate("Kiro_IDE", deps()).error().message(),
            "workspace template not found: Kiro_IDE");

  TemplateDeps unresolved = deps();
  unresolved.workspacesDir = []() -> Result<fs::path> {
    return fail("failed to resolve user config directory: no home");
  };
  EXPECT_EQ(InstallTemplate("kiro_ide", unresolved).error().message(),
            "failed to resolve user config directory: no home");

  // The compose file's folder (the parent of the workspaces folder) is missing: nothing is
  // written.
  TemplateDeps nowhere = deps();
  nowhere.workspacesDir = folder(temp_.path() / "missing" / "workspaces");
  auto compose = InstallTemplate("quillpad_docker_flow", nowhere);
  ASSERT_FALSE(compose);
  EXPECT_TRUE(compose.error().message().starts_with("failed to write compose file: "));

  // Compose goes to this path's parent, config_, which exists, so only the workspace write fails
  // and the compose file stays written.
  nowhere.workspacesDir = folder(config_ / "missing");
  auto workspace = InstallTemplate("quillpad_docker_flow", nowhere);
  ASSERT_FALSE(workspace);
  EXPECT_TRUE(workspace.error().message().starts_with("failed to write workspace JSON: "));
  EXPECT_TRUE(fs::exists(config_ / "quillpad-compose.yml"));
  EXPECT_TRUE(log_.lines().empty());
}

}  // namespace
}  // namespace vh
