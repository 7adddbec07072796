#pragma once
// The built-in workspace templates: listing them (with game icons) and installing one into the
// workspaces folder.

#include <functional>
#include <string>
#include <vector>

#include "app/services/service_deps.h"
#include "app/services/template_documents.h"
#include "base/error.h"
#include "base/json.h"
#include "engine/document/workspace.h"

namespace vh {

struct WorkspaceTemplate {
  std::string ID;
  std::string Name;
  std::string Description;
  // The workspace document as pretty-printed JSON text, written to disk exactly as held.
  std::string Content;
  // An image data URI for game templates, filled at listing time.
  std::string Icon;
};

// "id", "name", "description", "content" always; "icon" only when set.
json::Value toJson(const WorkspaceTemplate& entry);

// The display icon of a workspace (its first resolvable game step), or "" for none.
using WorkspaceIconLookup = std::function<std::string(const Workspace& workspace)>;

// Whether the program can be started by its bare name on this machine.
using ProgramFinder = std::function<bool(const std::string& program)>;

// The set's templates in their fixed order, without icons. `configFolder` is the folder that
// holds the Docker template's compose file; `installed` picks the text editor (none given: the
// set's first).
std::vector<WorkspaceTemplate> builtInTemplates(const TemplateSet& set,
                                                std::string_view configFolder,
                                                const ProgramFinder& installed);

// The compose file the Docker template starts and stops, written into the configuration folder
// when that template is installed.
extern const std::string_view kQuillpadComposeFile;
inline constexpr std::string_view kQuillpadComposeFileName = "quillpad-compose.yml";
inline constexpr std::string_view kQuillpadTemplateID = "quillpad_docker_flow";

// The templates, with the Docker template pointing into the configuration folder and game
// templates carrying their icons.
std::vector<WorkspaceTemplate> GetTemplates(const FolderResolver& configDir,
                                            const WorkspaceIconLookup& iconFor,
                                            const ProgramFinder& installed = {},
                                            const TemplateSet& set = platformTemplateSet());

// What installing a template needs from its host.
struct TemplateDeps {
  FolderResolver configDir;
  FolderResolver workspacesDir;
  HotkeyRegistrar registerHotkey;
  LogFunction log;
  ProgramFinder installed;
  // Null: the platform's set.
  const TemplateSet* set = nullptr;
};

// Writes the template's document as the workspace file of its workspace id (and, for the
// Docker template, the compose file into the configuration folder), then registers its hotkey.
Result<void> InstallTemplate(const std::string& id, const TemplateDeps& deps);

}  // namespace vh
