#pragma once
// Where the host keeps its files: one per-user configuration folder holding settings.json,
// window_state.json and the workspaces folder.

#include <filesystem>
#include <functional>
#include <string_view>

#include "base/error.h"

namespace vh {

// The platform's per-user configuration directory: $XDG_CONFIG_HOME (absolute), else
// $HOME/.config on Linux; %AppData% on Windows.
Result<std::filesystem::path> userConfigDir();

class ConfigPaths {
 public:
  // The folder "Vornhall" inside the user's configuration directory, resolved on every use.
  ConfigPaths();
  // A fixed configuration folder (tests, tools).
  explicit ConfigPaths(std::filesystem::path configDir);
  // Every path fails with this error ("no configuration directory").
  static ConfigPaths unavailable(Error error);

  // The "Vornhall" folder itself.
  Result<std::filesystem::path> configDir() const;
  // Fails with "failed to resolve user config directory: %w" like every path below.
  Result<std::filesystem::path> workspacesDir() const;
  Result<std::filesystem::path> settingsPath() const;
  Result<std::filesystem::path> windowStatePath() const;
  // The stored file of a workspace id: the workspaces folder joined with "<id>.json". The id
  // must already have passed checkWorkspaceId.
  Result<std::filesystem::path> workspaceFile(std::string_view id) const;

 private:
  Result<std::filesystem::path> inConfigDir(std::string_view name) const;
  std::function<Result<std::filesystem::path>()> resolve_;
};

// Refuses ids that could leave the workspaces folder: a slash, a backslash or a NUL character
// (where the operating system would cut the path).
Result<void> checkWorkspaceId(std::string_view id);

}  // namespace vh
