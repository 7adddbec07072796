#pragma once
// Where the host keeps its files: one per-user configuration folder holding settings.json,
// window_state.json and the workspaces folder.

#include <filesystem>
#include <functional>
#include <string_view>

#include "base/error.h"
#include "os/user_files.h"

namespace vh {

class ConfigPaths {
 public:
  // The folder "Vornhall" inside the user's configuration directory, resolved on every use.
  explicit ConfigPaths(os::UserFiles& files);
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
  using Resolver = std::function<Result<std::filesystem::path>()>;
  explicit ConfigPaths(Resolver resolve) : resolve_(std::move(resolve)) {}
  Result<std::filesystem::path> inConfigDir(std::string_view name) const;
  Resolver resolve_;
};

// Refuses ids that could leave the workspaces folder: a slash, a backslash or a NUL character
// (where the operating system would cut the path).
Result<void> checkWorkspaceId(std::string_view id);

}  // namespace vh
