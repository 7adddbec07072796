/*
 * Builds the host's configuration paths from one resolver closure chosen at construction: the
 * user's config directory plus "Vornhall", a fixed folder, or a fixed error. Every getter goes
 * through configDir, which runs the resolver on each call and wraps any error in the same message.
 * checkWorkspaceId guards ids before they are joined into file names.
 */
#include "app/config/config_paths.h"

#include "base/text.h"
#include "base/utf8_path.h"

namespace vh {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kFolderName = "Vornhall";
}

ConfigPaths::ConfigPaths(os::UserFiles& files)
    : resolve_([&files]() -> Result<fs::path> {
        auto base = files.configDir();
        if (!base) return std::unexpected(base.error());
        return *base / kFolderName;
      }) {}

ConfigPaths::ConfigPaths(fs::path configDir)
    : resolve_([dir = std::move(configDir)]() -> Result<fs::path> { return dir; }) {}

ConfigPaths ConfigPaths::unavailable(Error error) {
  return ConfigPaths(Resolver([error]() -> Result<fs::path> { return std::unexpected(error); }));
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
  // For example, id "work" gives <config dir>/workspaces/work.json. pathFromUtf8 turns the UTF-8
  // id into a path.
  return *dir / pathFromUtf8(std::string(id) + ".json");
}

Result<void> checkWorkspaceId(std::string_view id) {
  // The explicit length of 3 puts the NUL in the set; a plain literal would end at the NUL.
  if (id.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
    return failf("invalid workspace id {}: it must not contain \"/\", \"\\\" or a NUL character",
                 quote(id));
  return {};
}

}  // namespace vh
