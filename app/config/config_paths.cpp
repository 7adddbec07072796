#include "app/config/config_paths.h"

#include <cstdlib>

#include "base/text.h"

namespace vh {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kFolderName = "Vornhall";
}

#ifdef _WIN32
Result<fs::path> userConfigDir() {
  const wchar_t* appData = _wgetenv(L"AppData");
  if (appData == nullptr || *appData == L'\0') return fail("%AppData% is not defined");
  return fs::path(appData);
}
#else
Result<fs::path> userConfigDir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && *xdg != '\0') {
    fs::path dir(xdg);
    if (!dir.is_absolute()) return fail("path in $XDG_CONFIG_HOME is relative");
    return dir;
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0')
    return fail("neither $XDG_CONFIG_HOME nor $HOME are defined");
  return fs::path(home) / ".config";
}
#endif

ConfigPaths::ConfigPaths()
    : resolve_([]() -> Result<fs::path> {
        auto base = userConfigDir();
        if (!base) return std::unexpected(base.error());
        return *base / kFolderName;
      }) {}

ConfigPaths::ConfigPaths(fs::path configDir)
    : resolve_([dir = std::move(configDir)]() -> Result<fs::path> { return dir; }) {}

ConfigPaths ConfigPaths::unavailable(Error error) {
  ConfigPaths paths;
  paths.resolve_ = [error]() -> Result<fs::path> { return std::unexpected(error); };
  return paths;
}

Result<fs::path> ConfigPaths::configDir() const {
  auto dir = resolve_();
  if (!dir) return failWrap("failed to resolve user config directory", dir.error());
  return dir;
}

Result<fs::path> ConfigPaths::inConfigDir(std::string_view name) const {
  auto dir = configDir();
  if (!dir) return dir;
  return *dir / name;
}

Result<fs::path> ConfigPaths::workspacesDir() const {
  return inConfigDir("workspaces");
}
Result<fs::path> ConfigPaths::settingsPath() const {
  return inConfigDir("settings.json");
}
Result<fs::path> ConfigPaths::windowStatePath() const {
  return inConfigDir("window_state.json");
}

Result<fs::path> ConfigPaths::workspaceFile(std::string_view id) const {
  auto dir = workspacesDir();
  if (!dir) return dir;
  return *dir / fs::path(std::string(id) + ".json");
}

Result<void> checkWorkspaceId(std::string_view id) {
  if (id.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
    return failf("invalid workspace id {}: it must not contain \"/\", \"\\\" or a NUL character",
                 quote(id));
  return {};
}

}  // namespace vh
