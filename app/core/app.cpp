#include "app/core/app.h"

#include <functional>

#include "base/text.h"

namespace vh {

using namespace std::chrono_literals;

App::App(os::Platform platform, ConfigPaths paths)
    : platform_(platform),
      paths_(std::move(paths)),
      manager_(platform),
      hotkeys_(platform.hotkeys),
      stats_(platform.probe, platform.clock, [this](const std::string& line) { log(line); }),
      locales_(platform.shell),
      docker_(platform.processes, DockerStatusChecker::defaultLimit,
              [&docker = platform.docker](std::chrono::milliseconds limit) {
                return docker.engineAnswers(limit);
              }) {}

void App::shutdown() {
  // Start-up sees the request at its next step; holding its lock means it has finished or
  // stopped, and nothing it would start can begin after this point.
  stopRequested_.store(true, std::memory_order_release);
  std::lock_guard startupDone(startupMu_);
  platform_.desktop.notifyFocusChanges(nullptr);
  platform_.desktop.notifyMonitorChanges(nullptr);
  focusWatcher_.stop();
  monitorWatcher_.stop();
  hotkeys_.unregisterAll();
  activations_.wait();
  startupTasks_.wait();
  manager_.SetOnLog(nullptr);
  framework_.store(nullptr, std::memory_order_release);
  tray_.store(nullptr, std::memory_order_release);
}

void App::startup(Framework& framework, Tray* tray) {
  std::lock_guard running(startupMu_);
  if (stopRequested()) return;
  framework_.store(&framework, std::memory_order_release);
  tray_.store(tray, std::memory_order_release);
  manager_.SetOnLog([&framework](const std::string& line) {
    framework.emitEvent("backend_log", json::Value(line));
  });
  log("[SYSTEM] Vornhall core engine connected. UI rendered cleanly.");
  if (std::string limits = platform_.desktop.placementLimits(); !limits.empty())
    log("[SYSTEM] " + limits);

  // A shutdown asked for meanwhile stops the sequence before its next step.
  const std::function<void()> steps[] = {
      [&] { restoreWindowGeometry(framework); },
      [&] {
        (void)ensureConfigDirs();
        registerStoredHotkeys();
      },
      [&] { startAutoStartTasks(); },
      [&] { startTriggerWatchers(); },
      [&] {
        if (tray == nullptr) return;
        tray->setup();
        // The menu speaks the current language from the start (this may detect and store one).
        tray->relabel(GetLocale());
      },
  };
  for (const auto& step : steps) {
    if (stopRequested()) return;
    step();
  }
}

void App::restoreWindowGeometry(Framework& framework) {
  auto state = loadWindowState();
  if (!state) return;

  bool onPrimary = false;
  if (auto monitors = GetMonitors(); monitors && !monitors->empty()) {
    const os::Monitor& primary = monitors->front();
    int64_t left = primary.X, top = primary.Y;
    onPrimary = state->X >= left && state->X < left + primary.Width && state->Y >= top &&
                state->Y < top + primary.Height;
  }

  framework.setWindowSize(static_cast<int>(state->Width), static_cast<int>(state->Height));
  if (onPrimary) {
    framework.setWindowPosition(static_cast<int>(state->X), static_cast<int>(state->Y));
    log(fmt::format("[SYSTEM] Restored window geometry: {}x{} at ({},{})", state->Width,
                    state->Height, state->X, state->Y));
  } else {
    framework.centerWindow();
    log(fmt::format(
        "[SYSTEM] Reset off-primary window position to primary center. Restored size: {}x{}",
        state->Width, state->Height));
  }
}

void App::startAutoStartTasks() {
  AppSettings settings = GetSettings();
  if (settings.AutoStartDocker)
    startupTasks_.start([this] {
      runDockerAutoStart(docker_, platform_.processes, logFunction(),
                         platform_.docker.startOptions());
    });
  startupTasks_.start([this, autoStartApp = settings.AutoStartApp] {
    runAutoStartSync(platform_.shell, platform_.processes, autoStartApp, logFunction());
  });
}

void App::startTriggerWatchers() {
  // The look every 3 s stays for desktops without focus notices (and as a safety net).
  focusWatcher_.start(platform_.clock, 3s, [this] { focusTriggerTick(); });
  platform_.desktop.notifyFocusChanges([this] { focusWatcher_.runSoon(); });
  // Monitors change rarely and the desktop says when: only its notices start a look.
  monitorWatcher_.start(platform_.clock, monitorsSettle, [this] { monitorTriggerCheck(); });
  platform_.desktop.notifyMonitorChanges([this] { monitorWatcher_.notice(); });
}

void App::registerStoredHotkeys() {
  // Without their icons: looking them up may start PowerShell or walk the drives, which must
  // not hold up the start.
  auto workspaces = storedWorkspaces();
  if (!workspaces) return;
  for (const Workspace& ws : *workspaces) {
    if (ws.Hotkey.empty()) continue;
    if (auto r = registerWorkspaceHotkey(ws.WorkspaceID, ws.Hotkey); !r)
      log(fmt::format("[ERROR] Failed to register hotkey {} for {}: {}", ws.Hotkey, ws.Name,
                      r.error()));
    else
      log(fmt::format("[SYSTEM] Registered hotkey {} for {}", ws.Hotkey, ws.Name));
  }
}

Result<void> App::registerWorkspaceHotkey(const std::string& id, const std::string& hotkey) {
  return hotkeys_.Register(id, hotkey, [this, id] { (void)ActivateWorkspace(id); });
}

void App::focusTriggerTick() {
  AppSettings settings = GetSettings();
  if (settings.TriggerRules.empty()) return;

  auto path = os::GetActiveWindowExecutablePath(platform_.desktop);
  if (!path || path->empty()) return;
  std::string foreground = toLower(fileNameOf(*path));
  if (foreground.empty()) return;

  for (const TriggerRule& rule : settings.TriggerRules) {
    // The rule's name is not reduced to a file name: a rule holding a path never matches.
    if (toLower(rule.ProcessName) != foreground) continue;
    if (awaitsActivation(rule.WorkspaceID)) {
      log(fmt::format("[SYSTEM] Active focus detected on {}. Auto-activating workspace: {}...",
                      quote(foreground), rule.WorkspaceID));
      (void)ActivateWorkspace(rule.WorkspaceID);
    }
    return;  // only the first matching rule counts
  }
}

bool App::awaitsActivation(const std::string& id) {
  auto active = manager_.ActiveWorkspace();
  return (!active || active->WorkspaceID != id) && !manager_.isActivating(id);
}

}  // namespace vh
