// The configuration files of App: folders, window geometry, settings and the language.

#include "app/config/unreadable_files.h"
#include "app/core/app.h"
#include "base/files.h"

namespace vh {

namespace {
// The window's minimum size; a smaller saved geometry is not restored.
constexpr int64_t kMinWidth = 950;
// Together with kMinWidth this is the smallest saved geometry loadWindowState will hand back. A
// saved 1200x600 window is dropped because 600 is below 650, while 950x650 is kept.
constexpr int64_t kMinHeight = 650;
}  // namespace

// Only the workspaces folder is made here, through workspacesDirToWrite. The resolved path is
// thrown away and just its error, if any, is passed on.
Result<void> App::ensureConfigDirs() {
  auto dir = workspacesDirToWrite();
  if (!dir) return std::unexpected(dir.error());
  return {};
}

// If the folder cannot be resolved, that error comes back unchanged. Only a failure to create it
// is wrapped with the persistence message.
Result<std::filesystem::path> App::workspacesDirToWrite() {
  auto dir = paths_.workspacesDir();
  if (!dir) return dir;
  if (auto r = createDirectories(*dir); !r)
    return failWrap("failed to create workspaces persistence directory", r.error());
  return dir;
}

// Every failure yields nullopt: an unresolvable path, an unreadable file, text that does not
// decode, or a size under the minimum. A broken or tiny saved state therefore just means there is
// no geometry to restore.
std::optional<WindowState> App::loadWindowState() {
  auto path = paths_.windowStatePath();
  if (!path) return std::nullopt;
  auto text = readWholeFile(*path);
  if (!text) return std::nullopt;
  auto state = decodeWindowState(*text);
  if (!state || state->Width < kMinWidth || state->Height < kMinHeight) return std::nullopt;
  return *state;
}

// Does nothing before start-up has attached a framework, or when the state path cannot be
// resolved. The geometry is read from the live window at the moment of the call.
void App::SaveWindowState() {
  Framework* framework = this->framework();
  if (framework == nullptr) return;
  auto path = paths_.windowStatePath();
  if (!path) return;
  auto [x, y] = framework->windowPosition();
  auto [width, height] = framework->windowSize();
  WindowState state{x, y, width, height};
  (void)createDirectories(path->parent_path());
  // Nobody waits for this write (the window is closing), so a failure is only logged; the
  // earlier file stays as it was.
  auto saved = keepUnreadableFileAside(
      *path, [](std::string_view text) { return decodeWindowState(text).has_value(); },
      logFunction());
  // The new state is written only if setting the earlier file aside succeeded; otherwise that
  // step's error is reported as the write failure.
  Result<void> written = saved ? writeFileAtomically(*path, json::write(toJson(state)))
                               : std::unexpected(saved.error());
  if (!written) log(fmt::format("[ERROR] Failed to save window state: {}", written.error()));
}

// The caller must hold settingsMu_. Any failure (no path, no file, undecodable text) gives default
// AppSettings, so a first run and a broken file look the same here.
AppSettings App::readSettingsLocked() {
  auto path = paths_.settingsPath();
  if (!path) return {};
  auto text = readWholeFile(*path);
  if (!text) return {};
  auto settings = decodeSettings(*text);
  if (!settings) return {};  // never a partly read record
  return *settings;
}

// The caller must hold settingsMu_. The sign-in start entry is applied before the file is written,
// so it changes even when the write below then fails.
Result<void> App::saveSettingsLocked(const AppSettings& settings) {
  auto path = paths_.settingsPath();
  if (!path) return std::unexpected(path.error());

  // The sign-in start entry follows every save; its failures are logged, never returned.
  std::string executable = platform_.processes.ownExecutablePath();
  if (executable.empty()) {
    log("[ERROR] Failed to get executable path for auto-start config: executable path not "
        "available");
  } else if (auto r = platform_.shell.SetAutoStart(settings.AutoStartApp, executable); !r) {
    log(fmt::format("[ERROR] Failed to set auto-start in registry: {}", r.error()));
  } else {
    log(fmt::format("[SYSTEM] Auto-start configured in registry: {}", settings.AutoStartApp));
  }

  (void)createDirectories(path->parent_path());
  // The existing file is tested with decodeSettings. An error from this step ends the save before
  // the new settings are written.
  auto aside = keepUnreadableFileAside(
      *path, [](std::string_view text) { return decodeSettings(text).has_value(); }, logFunction());
  if (!aside) return std::unexpected(aside.error());
  return writeFileAtomically(*path, json::write(toJson(settings)));
}

AppSettings App::GetSettings() {
  std::lock_guard lock(settingsMu_);
  return readSettingsLocked();
}

Result<void> App::SaveSettings(const AppSettings& settings) {
  std::lock_guard lock(settingsMu_);
  return saveSettingsLocked(settings);
}

// For example, a stored supported tag is returned as it is, an empty one triggers detection, and
// an unsupported one is replaced by kSupportedLocales[0].
std::string App::localeFor(const AppSettings& settings) {
  if (!settings.Locale.empty() && isSupportedLocale(settings.Locale)) return settings.Locale;
  // Unset: detect one; edited by hand to something unsupported: repair to English.
  return settings.Locale.empty() ? locales_.Detect() : std::string(kSupportedLocales[0]);
}

// The read, the choice and the write of a changed tag all happen under one lock, so a concurrent
// SaveSettings cannot slip between them. A failed save is ignored and the chosen tag is still
// returned.
std::string App::GetLocale() {
  std::lock_guard lock(settingsMu_);
  AppSettings settings = readSettingsLocked();
  std::string tag = localeFor(settings);
  if (tag == settings.Locale) return tag;
  settings.Locale = tag;
  (void)saveSettingsLocked(settings);
  return tag;
}

// Reads through GetSettings, which takes the lock itself, and never writes, so a detected language
// is not stored.
std::string App::peekLocale() {
  return localeFor(GetSettings());
}

// Unsupported tags are rejected before the settings file is touched. The tray is relabelled only
// after the save succeeded and the settings lock has been released.
Result<void> App::SetLocale(const std::string& tag) {
  if (!isSupportedLocale(tag)) return failf("unsupported locale: {}", tag);
  {
    std::lock_guard lock(settingsMu_);
    AppSettings settings = readSettingsLocked();
    settings.Locale = tag;
    if (auto r = saveSettingsLocked(settings); !r)
      return failWrap("failed to persist locale", r.error());
  }
  if (Tray* tray = this->tray()) tray->relabel(tag);
  return {};
}

}  // namespace vh
