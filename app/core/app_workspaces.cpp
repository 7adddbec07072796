// The workspace library of App: one JSON file per workspace in the workspaces folder, kept in
// step with the hotkey registrations, and activation handed to the engine.

#include <system_error>

#include "app/config/workspace_files.h"
#include "app/core/app.h"
#include "app/services/launchers.h"
#include "base/files.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "engine/steps/step_types.h"

namespace vh {

namespace fs = std::filesystem;

namespace {

// Any step type other than Steam, Xbox or EA falls through to the Battle.net lookup. workspaceIcon
// calls this only for game step types that have an executable.
Result<std::string> lookupGameIcon(os::GameIcons& icons, const LaunchStep& step) {
  if (step.Type == step_types::SteamGame) return icons.GetSteamGameIconBase64(step.Executable);
  if (step.Type == step_types::XboxGame) return icons.GetXboxGameIconBase64(step.Executable);
  if (step.Type == step_types::EAGame) return icons.GetEAGameIconBase64(step.Executable);
  return icons.GetBattleNetGameIconBase64(step.Executable);
}

}  // namespace

// Steps are tried in order; a lookup error or an empty icon moves on to the next one. For example,
// a Steam step with no icon followed by an EA step with one gives the EA icon. With no hit, the
// stored icon is returned.
std::string App::workspaceIcon(const Workspace& workspace) {
  for (const LaunchStep& step : workspace.LaunchSequence) {
    if (!isGameStepType(step.Type) || step.Executable.empty()) continue;
    auto icon = lookupGameIcon(platform_.icons, step);
    if (icon && !icon->empty()) return *icon;
  }
  return workspace.Icon;
}

// Uses workspacesDir rather than workspacesDirToWrite, so listing never creates the folder. A
// listing error is returned, but each bad file is just skipped.
Result<std::vector<Workspace>> App::storedWorkspaces() {
  auto dir = paths_.workspacesDir();
  if (!dir) return std::unexpected(dir.error());
  auto names = listWorkspaceFiles(*dir);
  if (!names) return std::unexpected(names.error());

  std::vector<Workspace> workspaces;
  for (const std::string& name : *names) {
    auto ws = WorkspaceManager::LoadWorkspaceFile(*dir / pathFromUtf8(name));
    if (!ws) continue;  // unreadable or invalid documents are left out silently
    workspaces.push_back(std::move(*ws));
  }
  return workspaces;
}

Result<std::vector<Workspace>> App::GetWorkspaces() {
  auto workspaces = storedWorkspaces();
  if (!workspaces) return workspaces;
  // Only the returned copies get the looked-up icon; the files on disk keep their stored icons.
  for (Workspace& ws : *workspaces) ws.Icon = workspaceIcon(ws);
  return workspaces;
}

// The id is checked before it becomes part of a file name. The file is written before the hotkey
// is touched, so a hotkey failure is logged but the save still succeeds. An empty hotkey removes
// any earlier registration for this id.
Result<void> App::SaveWorkspace(const Workspace& workspace) {
  if (auto r = workspace.Validate(); !r) return failWrap("failed validation", r.error());
  if (auto r = checkWorkspaceId(workspace.WorkspaceID); !r) return r;
  auto dir = workspacesDirToWrite();
  if (!dir) return std::unexpected(dir.error());
  fs::path file = *dir / pathFromUtf8(workspace.WorkspaceID + ".json");
  if (auto r = keepUnreadableWorkspaceAside(file, logFunction()); !r)
    return failWrap("failed to write workspace file", r.error());
  if (auto r = writeFileAtomically(file, encodeWorkspace(workspace)); !r)
    return failWrap("failed to write workspace file", r.error());

  if (workspace.Hotkey.empty()) {
    hotkeys_.Unregister(workspace.WorkspaceID);
  } else if (auto r = registerWorkspaceHotkey(workspace.WorkspaceID, workspace.Hotkey); !r) {
    log(fmt::format("[ERROR] Failed to register hotkey {} for {}: {}", workspace.Hotkey,
                    workspace.Name, r.error()));
  } else {
    log(fmt::format("[SYSTEM] Updated hotkey {} for {}", workspace.Hotkey, workspace.Name));
  }
  return {};
}

Result<void> App::DeleteWorkspace(const std::string& id) {
  auto file = paths_.workspaceFile(id);
  if (!file) return std::unexpected(file.error());
  if (auto r = checkWorkspaceId(id); !r) return r;
  std::error_code ec;
  fs::remove(*file, ec);
  // A missing file is not an error, so deleting twice succeeds and still unregisters the hotkey
  // and removes the launcher.
  if (ec && ec != std::errc::no_such_file_or_directory)
    return failWrap("failed to delete workspace file",
                    Error(fmt::format("remove {}: {}", file->string(), ec.message())));
  hotkeys_.Unregister(id);
  // Launcher removal is skipped when the data folder cannot be resolved, and its outcome is not
  // checked.
  if (auto data = platform_.files.dataDir()) removeLauncher(*data, id);
  return {};
}

// Loading the stored document first means a launcher is written only for a workspace that exists
// and loads; its icon is the one the library shows.
Result<std::string> App::CreateLauncher(const std::string& id) {
  auto ws = loadStoredWorkspace(id);
  if (!ws) return std::unexpected(ws.error());
  auto data = platform_.files.dataDir();
  if (!data) return failWrap("failed to resolve user data directory", data.error());
  auto file = writeLauncher(*data, {.workspaceId = ws->WorkspaceID,
                                    .workspaceName = ws->Name,
                                    .program = platform_.processes.ownExecutablePath(),
                                    .icon = workspaceIcon(*ws)});
  if (!file) return std::unexpected(file.error());
  log(fmt::format("[SYSTEM] Created launcher {} for {}", file->string(), ws->Name));
  return file->string();
}

Result<Workspace> App::loadStoredWorkspace(const std::string& id) {
  auto file = paths_.workspaceFile(id);
  if (!file) return std::unexpected(file.error());
  if (auto r = checkWorkspaceId(id); !r) return std::unexpected(r.error());
  auto ws = WorkspaceManager::LoadWorkspaceFile(*file);
  if (!ws) return failWrap("failed to load target workspace", ws.error());
  return ws;
}

// Success means only that the activation task was started. Its outcome reaches the user through
// announce and the log. The document is shared, immutable, between this task and the engine.
Result<void> App::ActivateWorkspace(const std::string& id) {
  auto ws = loadStoredWorkspace(id);
  if (!ws) return std::unexpected(ws.error());

  auto document = std::make_shared<const Workspace>(std::move(*ws));
  activations_.start([this, document] {
    // The engine's executors take a cancellation but none of them waits on it, so the 15-second
    // activation deadline needs no timer: the cancellation is ended when the activation returns.
    auto cancellation = Cancellation::background();
    auto result = manager_.ActivateWorkspace(cancellation, document);
    if (!result && isActivationReplaced(result.error())) {
      log(fmt::format("[SYSTEM] Activation of {} replaced by a newer one", document->Name));
    } else if (!result) {
      // Announced before the line is logged: whoever reads the line knows the notice is out.
      announce({Notice::Kind::activationFailed, document->Name, result.error().message()});
      log(fmt::format("[ERROR] Activation failed: {}", result.error()));
    } else {
      announce({Notice::Kind::activated, document->Name, ""});
      log("[SUCCESS] Workspace is fully active and aligned!");
    }
    // Reached on every branch, so the cancellation ends once the engine's activation has returned.
    cancellation->cancel();
  });
  return {};
}

Result<void> App::TeardownActiveWorkspace() {
  // The active workspace is taken before teardown so its name is still known for the notice. With
  // nothing active, no notice goes out and the engine's result is returned as it is.
  auto active = manager_.ActiveWorkspace();
  auto result = manager_.TeardownActiveWorkspace();
  if (active && !result)
    announce({Notice::Kind::teardownFailed, active->Name, result.error().message()});
  else if (active)
    announce({Notice::Kind::tornDown, active->Name, ""});
  return result;
}

void App::announce(const Notice& notice) {
  Tray* tray = this->tray();
  // Settings are read on every notice, and GetLocale below may store a detected language when none
  // was set.
  if (tray == nullptr || !GetSettings().Notifications) return;
  if (Framework* framework = this->framework(); framework && framework->windowInFront()) return;
  tray->notify(notice, GetLocale());
}

Result<std::vector<os::CapturedWindow>> App::CaptureCurrentLayout() {
  // GetVisibleWindows receives this program's own file name in lower case, and its progress lines
  // are logged with a [SYSTEM] prefix.
  std::string ownName = toLower(fileNameOf(platform_.processes.ownExecutablePath()));
  return os::GetVisibleWindows(platform_.desktop, ownName,
                               [this](const std::string& line) { log("[SYSTEM] " + line); });
}

}  // namespace vh
