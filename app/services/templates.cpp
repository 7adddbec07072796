/*
 * Builds the list of workspace templates from a template set by splicing the compose-file path and
 * a chosen text editor into each card's document, and installs one template by its id.
 * GetTemplates and InstallTemplate both rebuild the list through builtInTemplates on every call,
 * so the content follows the configuration folder and the programs installed at that moment.
 * Listing then decodes each document to ask the icon lookup. Installing writes the document as a
 * workspace file named by its workspace id, writes the compose file first for the compose
 * template, then registers any hotkey and logs.
 */
#include "app/services/templates.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/files.h"
#include "base/utf8_path.h"

namespace vh {
namespace fs = std::filesystem;

namespace {

// The inside of a JSON string holding the text, escaped by the document writing rules.
std::string jsonStringBody(std::string_view text) {
  // Writing the string as compact JSON quotes and escapes it, and dropping the first and last
  // character keeps only the escaped body. For the text a"b the JSON is "a\"b" and the body is
  // a\"b, ready to splice between quotes already in a card's document.
  std::string quoted = json::write(json::Value(std::string(text)), false);
  return quoted.substr(1, quoted.size() - 2);
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The folder that holds the Docker template's compose file.
std::string composeFolder(const TemplateSet& set, const FolderResolver& configDir) {
  // With no resolver, or when the resolver fails, the set's fallback folder is used and the
  // failure is dropped.
  Result<fs::path> folder = configDir ? configDir() : fail("no configuration folder");
  return folder ? folder->string() : std::string(set.fallbackConfigFolder);
}

// Picks the first editor, in the set's order, that the finder reports as installed. With no finder
// or no match it takes the first listed editor, and with an empty list it returns an empty string.
std::string chosenTextEditor(const TemplateSet& set, const ProgramFinder& installed) {
  if (set.textEditors.empty()) return {};
  if (installed)
    for (std::string_view editor : set.textEditors)
      if (installed(std::string(editor))) return std::string(editor);
  return std::string(set.textEditors.front());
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

std::vector<WorkspaceTemplate> builtInTemplates(const TemplateSet& set,
                                                std::string_view configFolder,
                                                const ProgramFinder& installed) {
  // Backslashes turn into slashes before the file name is appended and the result is escaped, so a
  // folder C:\cfg gives C:/cfg/ followed by the compose file name.
  std::string composePath = jsonStringBody(replaceAll(std::string(configFolder), "\\", "/") + "/" +
                                           std::string(kQuillpadComposeFileName));
  std::string editor = jsonStringBody(chosenTextEditor(set, installed));
  std::vector<WorkspaceTemplate> templates;
  templates.reserve(set.cards.size());
  for (const TemplateCard& card : set.cards) {
    // The compose placeholder is replaced first, then the editor placeholder; the icon stays empty
    // here and only GetTemplates fills it.
    std::string document =
        replaceAll(std::string(card.document), kComposeFilePlaceholder, composePath);
    templates.push_back({std::string(card.id), std::string(card.name),
                         std::string(card.description),
                         replaceAll(std::move(document), kTextEditorPlaceholder, editor), ""});
  }
  return templates;
}

std::vector<WorkspaceTemplate> GetTemplates(const FolderResolver& configDir,
                                            const WorkspaceIconLookup& iconFor,
                                            const ProgramFinder& installed,
                                            const TemplateSet& set) {
  auto templates = builtInTemplates(set, composeFolder(set, configDir), installed);
  if (!iconFor) return templates;
  for (auto& entry : templates) {
    // A document that does not decode keeps an empty icon rather than failing the whole listing.
    if (auto workspace = decodeWorkspace(entry.Content)) entry.Icon = iconFor(*workspace);
  }
  return templates;
}

Result<void> InstallTemplate(const std::string& id, const TemplateDeps& deps) {
  // Icons play no part in installing, so the templates are built without their lookups.
  const TemplateSet& set = deps.set ? *deps.set : platformTemplateSet();
  auto templates = builtInTemplates(set, composeFolder(set, deps.configDir), deps.installed);
  auto found = std::find_if(templates.begin(), templates.end(),
                            [&](const WorkspaceTemplate& t) { return t.ID == id; });
  // An unknown id fails before any folder is resolved or any file is written.
  if (found == templates.end()) return failf("workspace template not found: {}", id);

  auto workspaces = deps.workspacesDir();
  if (!workspaces) return std::unexpected(workspaces.error());

  if (found->ID == kQuillpadTemplateID) {
    // The compose file goes into the parent of the workspaces folder before the workspace file, so
    // a failed write here leaves no workspace file behind.
    fs::path compose = workspaces->parent_path() / kQuillpadComposeFileName;
    if (auto written = writeFileAtomically(compose, kQuillpadComposeFile); !written)
      return failWrap("failed to write compose file", written.error());
  }

  auto workspace = decodeWorkspace(found->Content);
  // A parse failure here can follow a compose file that was already written.
  if (!workspace) return failWrap("failed to parse template JSON", workspace.error());
  // The file is named by the document's workspace id, not the template id: a workspace id w1 gives
  // w1.json in the workspaces folder.
  fs::path file = *workspaces / pathFromUtf8(workspace->WorkspaceID + ".json");
  if (auto written = writeFileAtomically(file, found->Content); !written)
    return failWrap("failed to write workspace JSON", written.error());

  // Runs only when the document carries a hotkey and a registrar was supplied.
  if (!workspace->Hotkey.empty() && deps.registerHotkey)
    (void)deps.registerHotkey(workspace->WorkspaceID, workspace->Hotkey);  // failures ignored

  if (deps.log) deps.log(fmt::format("[SUCCESS] Template {} successfully installed!", found->Name));
  return {};
}

}  // namespace vh
