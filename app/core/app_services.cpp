// Backup, templates, the browser, the program's facts and the badges as App offers them: the
// services get the folders, the hotkey registration and the log from App, and the window from
// start-up.

#include "app/core/app.h"
#include "app/services/badges.h"
#include "app/services/open_url.h"

namespace vh {

// Each lambda captures this, so the returned deps must not outlive the App. The workspaces folder
// is resolved, and created if missing, each time a backup step asks for it.
BackupDeps App::backupDeps() {
  BackupDeps deps;
  deps.workspacesDir = [this] { return workspacesDirToWrite(); };
  deps.registerHotkey = [this](const std::string& id, const std::string& hotkey) {
    return registerWorkspaceHotkey(id, hotkey);
  };
  deps.log = logFunction();
  deps.isUnsafeName = [this](std::string_view name) {
    return platform_.files.isUnsafeRelativeName(name);
  };
  return deps;
}

// Like backupDeps, but with the config folder and the installed-program check in place of the
// unsafe-name test.
TemplateDeps App::templateDeps() {
  TemplateDeps deps;
  deps.configDir = [this] { return paths_.configDir(); };
  deps.workspacesDir = [this] { return workspacesDirToWrite(); };
  deps.registerHotkey = [this](const std::string& id, const std::string& hotkey) {
    return registerWorkspaceHotkey(id, hotkey);
  };
  deps.log = logFunction();
  deps.installed = programInstalled();
  return deps;
}

// A program counts as installed exactly when lookPath finds it; its result is reduced to a yes or
// no.
ProgramFinder App::programInstalled() {
  return [this](const std::string& program) {
    return platform_.processes.lookPath(program).has_value();
  };
}

// Before start-up this returns success without doing anything, so the caller cannot tell that the
// export did not happen. ImportWorkspaces and OpenURL behave the same.
Result<void> App::ExportWorkspaces() {
  Framework* framework = this->framework();
  if (framework == nullptr) return {};
  return vh::ExportWorkspaces(*framework, backupDeps());
}

Result<void> App::ImportWorkspaces() {
  Framework* framework = this->framework();
  if (framework == nullptr) return {};
  return vh::ImportWorkspaces(*framework, backupDeps());
}

// workspaceIcon is passed in, so templates show the same game icons as the workspace library.
std::vector<WorkspaceTemplate> App::GetTemplates() {
  return vh::GetTemplates([this] { return paths_.configDir(); },
                          [this](const Workspace& ws) { return workspaceIcon(ws); },
                          programInstalled());
}

Result<void> App::InstallTemplate(const std::string& id) {
  return vh::InstallTemplate(id, templateDeps());
}

Result<void> App::OpenURL(const std::string& address) {
  Framework* framework = this->framework();
  if (framework == nullptr) return {};
  return vh::OpenURL(*framework, address);
}

// Appending an empty component gives the folder a trailing separator, so "dir" becomes "dir/".
// Before start-up WindowTitleBar keeps its default.
AppInfo App::GetAppInfo() {
  AppInfo info = vh::GetAppInfo(platform_.processes);
  info.Platform = std::string(hostPlatform());
  if (auto folder = paths_.workspacesDir()) info.StorageFolder = (*folder / "").string();
  if (Framework* framework = this->framework())
    info.WindowTitleBar = framework->windowHasTitleBar();
  return info;
}

std::string App::GetDefaultIcon() {
  return defaultIconDataUri();
}

Result<std::string> App::GetBattleNetClientIcon() {
  return battleNetClientIcon(platform_.icons, platform_.conventions.battleNetLauncherPaths());
}

}  // namespace vh
