#pragma once
// The one application object: it owns the engine's WorkspaceManager, the HotkeyManager and the
// statistics samples, knows the window framework once start-up has run, and offers every
// operation the page may call through one table. Framework-free: the GTK host, the test host
// and the unit tests drive the same object.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/config/config_paths.h"
#include "app/config/settings.h"
#include "app/core/bound_operations.h"
#include "app/core/tray.h"
#include "app/services/app_info.h"
#include "app/services/backup.h"
#include "app/services/docker.h"
#include "app/services/framework.h"
#include "app/services/hotkey_manager.h"
#include "app/services/locale_resolver.h"
#include "app/services/placement_limits.h"
#include "app/services/sign_in_start.h"
#include "app/services/system_stats.h"
#include "app/services/templates.h"
#include "base/debounced_task.h"
#include "base/periodic_task.h"
#include "base/tasks.h"
#include "engine/manager.h"
#include "os/platform.h"

namespace vh {

class App {
 public:
  // Keeps its files in the platform's configuration folder.
  explicit App(os::Platform platform) : App(platform, ConfigPaths(platform.files)) {}
  // Keeps its files where `paths` says (tests point it at a temporary folder).
  App(os::Platform platform, ConfigPaths paths);
  ~App() { shutdown(); }
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Runs the start-up sequence once the window exists; the host calls it on a thread it owns
  // and joins. `tray` may be null when the desktop has none. After shutdown it does nothing.
  void startup(Framework& framework, Tray* tray = nullptr);
  // The framework's before-close handler: saves the window geometry. The close may proceed.
  void beforeClose() { SaveWindowState(); }
  // Waits for a running start-up to finish or stop at its next step, then stops the
  // focus-trigger and monitor watchers, removes the hotkeys, waits for running activations and
  // start-up tasks, and detaches the framework. Call it from any thread but start-up's, before the
  // framework goes away; the destructor calls it too.
  void shutdown();
  // Whether shutdown has been asked for: start-up checks it before each of its steps.
  bool stopRequested() const { return stopRequested_.load(std::memory_order_acquire); }

  // Every operation the page may call, by name.
  OperationTable operations();

  // Configuration files.
  Result<void> ensureConfigDirs();
  // The workspaces folder, made when missing: a page call may come before start-up made it.
  Result<std::filesystem::path> workspacesDirToWrite();
  std::optional<WindowState> loadWindowState();
  void SaveWindowState();
  AppSettings GetSettings();
  Result<void> SaveSettings(const AppSettings& settings);
  std::string GetLocale();
  // The language GetLocale would give, without storing a detected one (for a command line
  // that must not change the settings just by asking).
  std::string peekLocale();
  Result<void> SetLocale(const std::string& tag);

  // Workspace library.
  Result<std::vector<Workspace>> GetWorkspaces();
  // The stored workspaces as GetWorkspaces lists them, without looking up game icons.
  Result<std::vector<Workspace>> storedWorkspaces();
  Result<void> SaveWorkspace(const Workspace& workspace);
  Result<void> DeleteWorkspace(const std::string& id);
  Result<void> ActivateWorkspace(const std::string& id);
  // The stored document ActivateWorkspace would start, or the error it would give.
  Result<Workspace> loadStoredWorkspace(const std::string& id);
  // Writes a desktop launcher that activates the stored workspace; gives the launcher's path.
  // Deleting the workspace removes it.
  Result<std::string> CreateLauncher(const std::string& id);
  Result<void> TeardownActiveWorkspace();
  std::shared_ptr<const Workspace> GetActiveWorkspace() { return manager_.ActiveWorkspace(); }
  Result<std::vector<os::CapturedWindow>> CaptureCurrentLayout();
  Result<std::vector<os::Monitor>> GetMonitors() { return os::GetMonitors(platform_.desktop); }
  // The desktop's start line on what it cannot place, and whether it offers to turn on the
  // extension that would let it; EnableDesktopExtension turns it on, or says why it could not.
  PlacementLimits GetPlacementLimits() { return placementLimitsOf(platform_.desktop); }
  Result<void> EnableDesktopExtension() { return platform_.desktop.enablePlacementExtension(); }

  SystemStats GetSystemStats() { return stats_.GetSystemStats(); }

  // Backup, templates, Docker and the browser; those that need the window do nothing before
  // start-up.
  Result<void> ExportWorkspaces();
  Result<void> ImportWorkspaces();
  std::vector<WorkspaceTemplate> GetTemplates();
  Result<void> InstallTemplate(const std::string& id);
  std::string StartDocker() {
    return vh::StartDocker(platform_.processes, logFunction(), platform_.docker.startOptions());
  }
  std::string CheckDockerStatus() { return docker_.CheckDockerStatus(); }
  Result<void> OpenURL(const std::string& address);
  // The program's facts, with the platform the page words itself for and the storage folder.
  AppInfo GetAppInfo();
  std::string GetDefaultIcon();
  Result<std::string> GetBattleNetClientIcon();

  // The display icon of a workspace: its first resolvable game step's, else its stored one.
  std::string workspaceIcon(const Workspace& workspace);

  // One focus-trigger poll: the first rule naming the foreground program activates its
  // workspace unless that one is already active.
  void focusTriggerTick();
  // The attached monitors as a monitor rule holds them.
  Result<std::vector<ArrangedMonitor>> CaptureMonitorSet();
  // One look at the monitors once their notices have settled: the first monitor rule whose set
  // is the current one activates its workspace unless that one is active or on its way.
  void monitorTriggerCheck();
  // How long the monitors' notices must stay quiet before the look: a dock connects its
  // monitors one after another.
  static constexpr std::chrono::milliseconds monitorsSettle{1500};

  // Tells the user what became of a workspace through the tray's desktop notification, unless
  // the window stands in front (the page says it there) or the settings turn notices off.
  void announce(const Notice& notice);

  // Registers the workspace's hotkey with a callback that activates it; callers log.
  Result<void> registerWorkspaceHotkey(const std::string& id, const std::string& hotkey);

  WorkspaceManager& manager() { return manager_; }
  HotkeyManager& hotkeys() { return hotkeys_; }
  const ConfigPaths& paths() const { return paths_; }
  os::Platform& platform() { return platform_; }
  // Null until start-up has run.
  Framework* framework() const { return framework_.load(std::memory_order_acquire); }
  Tray* tray() const { return tray_.load(std::memory_order_acquire); }
  void log(std::string_view line) { manager_.Log(line); }
  LogFunction logFunction() {
    return [this](std::string line) { log(line); };
  }

 private:
  void restoreWindowGeometry(Framework& framework);
  void registerStoredHotkeys();
  void startAutoStartTasks();
  // Starts the focus-trigger watcher and the monitor watcher with their desktop notices.
  void startTriggerWatchers();
  // Whether the workspace is neither active nor on its way: asking again for one that is would
  // start a running activation over.
  bool awaitsActivation(const std::string& id);
  BackupDeps backupDeps();
  TemplateDeps templateDeps();
  // The stored language when supported, else the one to store.
  std::string localeFor(const AppSettings& settings);
  // Whether a program is installed (found along the search path).
  ProgramFinder programInstalled();
  // Under settingsMu_.
  AppSettings readSettingsLocked();
  Result<void> saveSettingsLocked(const AppSettings& settings);

  os::Platform platform_;
  ConfigPaths paths_;
  WorkspaceManager manager_;
  HotkeyManager hotkeys_;
  StatsSampler stats_;
  LocaleResolver locales_;
  DockerStatusChecker docker_;
  std::atomic<Framework*> framework_{nullptr};
  std::atomic<Tray*> tray_{nullptr};
  std::mutex settingsMu_;
  // Held by start-up while it runs; shutdown takes it to wait for start-up's end.
  std::mutex startupMu_;
  std::atomic<bool> stopRequested_{false};
  PeriodicTask focusWatcher_;
  DebouncedTask monitorWatcher_;
  TaskGroup activations_;
  TaskGroup startupTasks_;
};

}  // namespace vh
