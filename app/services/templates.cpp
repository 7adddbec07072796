#include "app/services/templates.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/services/template_documents.h"
#include "base/files.h"

namespace vh {
namespace fs = std::filesystem;

namespace {

struct TemplateCard {
  std::string_view id, name, description;
};

// In the order of kTemplateDocuments.
constexpr std::array<TemplateCard, kTemplateCount> kCards = {{
    {"notepad_dev_flow", "Developer Flow - Notepad",
     "A simple starter workspace that launches Notepad with window positioning. Great for "
     "learning how Vornhall works."},
    {"cold_war_bnet", "Call of Duty: Cold War",
     "Launches Call of Duty: Black Ops Cold War via Battle.net, positioning its window once "
     "loaded."},
    {"battlefield_ea", "Battlefield 6 (EA Game)",
     "Launches the EA game Battlefield 6 directly, positioning its window once loaded."},
    {"gears_of_war_xbox", "Gears of War Reloaded (Xbox Game)",
     "Launches the Xbox game 'Gears of War Reloaded' via Microsoft Gaming Services, aligning its "
     "window once loaded."},
    {"steam_descendant", "The First Descendant (Steam Game)",
     "Launches the Steam game 'The First Descendant' directly, waiting to snap and scale its "
     "window by Title Match once loaded."},
    {"quillpad_docker_flow", "Quillpad Docker (Example)",
     "Automated Docker Compose flow that spins up an Quillpad environment and connects to "
     "localhost:3024."},
    {"check_operations_terminal", "Operations Terminal (Example)",
     "Launches a Operations Terminal executable within a styled cmd/pwsh terminal interface."},
    {"vornhall_ide", "Kestrelo - Code IDE (Example)",
     "Bootstrap code workspace inside VS Code, automatically pulling downstream git changes and "
     "launching reference pages."},
    {"kiro_ide", "Kiro IDE (Example)",
     "Quick developer bootstrap environment for editing core Quillpad assets inside Kiro IDE."},
    {"vmware_workstation_fedora", "Fedora VM (Example)",
     "Automates VMware workstation guest booting to launch Fedora VM context in full window "
     "scaling."},
    {"wsl_go_ubuntu", "WSL Go Ubuntu (Example)",
     "Boots Ubuntu WSL environment to restore/pull code repositories, launch VS Code remote "
     "extensions, and initialize shell prompts."},
    {"wsl_go_tolv", "WSL Go TOLV Dev (Example)",
     "Spins up WSL instance environment, maps network mounts, and sets up VS Code for backend Go "
     "development."},
    {"proj_alpha_backend", "Project Alpha - Go Backend (Example)",
     "Automated backend workspace sequence spinning up local containers, launching VS Code "
     "editor, and validating core endpoints."},
}};

// The inside of a JSON string holding the text, escaped by the document writing rules.
std::string jsonStringBody(std::string_view text) {
  std::string quoted = json::write(json::Value(std::string(text)), false);
  return quoted.substr(1, quoted.size() - 2);
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The folder that holds the Docker template's compose file.
std::string composeFolder(const FolderResolver& configDir) {
  Result<fs::path> folder = configDir ? configDir() : fail("no configuration folder");
  return folder ? folder->string() : std::string(kFallbackConfigFolder);
}

}  // namespace

const std::string_view kQuillpadComposeFile = R"(services:
  quillpad:
    image: tarnwick/quillpad:latest
    platform: linux/amd64
    container_name: quillpad
    ports:
      - "3024:3024"
    environment:
      - NODE_ENV=production
    restart: unless-stopped
    healthcheck:
      test: ["CMD", "wget", "-q", "--spider", "http://localhost:3024"]
      interval: 30s
      timeout: 10s
      retries: 3
      start_period: 10s
    labels:
      - "com.centurylinklabs.watchtower.enable=true"
)";

json::Value toJson(const WorkspaceTemplate& entry) {
  json::Value v = json::Value::object();
  v["id"] = entry.ID;
  v["name"] = entry.Name;
  v["description"] = entry.Description;
  v["content"] = entry.Content;
  if (!entry.Icon.empty()) v["icon"] = entry.Icon;
  return v;
}

std::vector<WorkspaceTemplate> builtInTemplates(std::string_view configFolder) {
  std::string composePath = jsonStringBody(replaceAll(std::string(configFolder), "\\", "/") + "/" +
                                           std::string(kQuillpadComposeFileName));
  std::vector<WorkspaceTemplate> templates;
  templates.reserve(kTemplateCount);
  for (size_t i = 0; i < kTemplateCount; ++i) {
    const auto& card = kCards[i];
    templates.push_back(
        {std::string(card.id), std::string(card.name), std::string(card.description),
         replaceAll(std::string(kTemplateDocuments[i]), kComposeFilePlaceholder, composePath), ""});
  }
  return templates;
}

std::vector<WorkspaceTemplate> GetTemplates(const FolderResolver& configDir,
                                            const WorkspaceIconLookup& iconFor) {
  auto templates = builtInTemplates(composeFolder(configDir));
  if (!iconFor) return templates;
  for (auto& entry : templates) {
    if (auto workspace = decodeWorkspace(entry.Content)) entry.Icon = iconFor(*workspace);
  }
  return templates;
}

Result<void> InstallTemplate(const std::string& id, const TemplateDeps& deps) {
  // Icons play no part in installing, so the templates are built without their lookups.
  auto templates = builtInTemplates(composeFolder(deps.configDir));
  auto found = std::find_if(templates.begin(), templates.end(),
                            [&](const WorkspaceTemplate& t) { return t.ID == id; });
  if (found == templates.end()) return failf("workspace template not found: {}", id);

  auto workspaces = deps.workspacesDir();
  if (!workspaces) return std::unexpected(workspaces.error());

  if (found->ID == kQuillpadTemplateID) {
    fs::path compose = workspaces->parent_path() / kQuillpadComposeFileName;
    if (auto written = writeFileAtomically(compose, kQuillpadComposeFile); !written)
      return failWrap("failed to write compose file", written.error());
  }

  auto workspace = decodeWorkspace(found->Content);
  if (!workspace) return failWrap("failed to parse template JSON", workspace.error());
  fs::path file = *workspaces / (workspace->WorkspaceID + ".json");
  if (auto written = writeFileAtomically(file, found->Content); !written)
    return failWrap("failed to write workspace JSON", written.error());

  if (!workspace->Hotkey.empty() && deps.registerHotkey)
    (void)deps.registerHotkey(workspace->WorkspaceID, workspace->Hotkey);  // failures ignored

  if (deps.log) deps.log(fmt::format("[SUCCESS] Template {} successfully installed!", found->Name));
  return {};
}

}  // namespace vh
