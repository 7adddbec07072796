// Backup, templates and the browser as App offers them: the services get the folders, the
// hotkey registration and the log from App, and the window from start-up.

#include "app/core/app.h"
#include "app/services/open_url.h"

namespace vh {

BackupHooks App::backupHooks() {
  BackupHooks hooks;
  hooks.workspacesDir = [this] { return paths_.workspacesDir(); };
  hooks.registerHotkey = [this](const std::string& id, const std::string& hotkey) {
    return registerWorkspaceHotkey(id, hotkey);
  };
  hooks.log = logFunction();
  return hooks;
}

TemplateHooks App::templateHooks() {
  TemplateHooks hooks;
  hooks.configDir = [this] { return paths_.configDir(); };
  hooks.workspacesDir = [this] { return paths_.workspacesDir(); };
  hooks.registerHotkey = [this](const std::string& id, const std::string& hotkey) {
    return registerWorkspaceHotkey(id, hotkey);
  };
  hooks.log = logFunction();
  return hooks;
}

Result<void> App::ExportWorkspaces() {
  Framework* framework = this->framework();
  if (framework == nullptr) return {};
  return vh::ExportWorkspaces(*framework, backupHooks());
}

Result<void> App::ImportWorkspaces() {
  Framework* framework = this->framework();
  if (framework == nullptr) return {};
  return vh::ImportWorkspaces(*framework, backupHooks());
}

std::vector<WorkspaceTemplate> App::GetTemplates() {
  return vh::GetTemplates([this] { return paths_.configDir(); },
                          [this](const Workspace& ws) { return workspaceIcon(ws); });
}

Result<void> App::InstallTemplate(const std::string& id) {
  return vh::InstallTemplate(id, templateHooks());
}

Result<void> App::OpenURL(const std::string& address) {
  Framework* framework = this->framework();
  if (framework == nullptr) return {};
  return vh::OpenURL(*framework, address);
}

}  // namespace vh
