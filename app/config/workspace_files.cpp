/*
 * Lists the workspace files of a folder, and keeps an unloadable workspace file aside before it is
 * replaced. The listing reads the folder once, skips folders and names without a ".json" ending,
 * and sorts the rest. The keep-aside step gives keepUnreadableFileAside a test that the text
 * decodes and passes Validate.
 */
#include "app/config/workspace_files.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/config/unreadable_files.h"
#include "base/text.h"
#include "engine/document/workspace.h"

namespace vh {
namespace fs = std::filesystem;

bool hasWorkspaceFileExtension(const std::string& name) {
  return endsWith(toLower(name), ".json");
}

Result<std::vector<std::string>> listWorkspaceFiles(const fs::path& folder) {
  std::error_code ec;
  // The error code forms report failures as Results instead of throwing.
  fs::directory_iterator it(folder, ec);
  auto listingError = [&](const std::error_code& e) {
    return failWrap("failed to read workspaces folder",
                    Error(fmt::format("open {}: {}", folder.string(), e.message())));
  };
  if (ec) return listingError(ec);
  std::vector<std::string> names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code typeError;
    // If the entry type cannot be read, is_directory reports false, so the entry is kept when its
    // name ends in ".json".
    if (it->is_directory(typeError) || !hasWorkspaceFileExtension(name)) continue;
    names.push_back(std::move(name));
  }
  if (ec) return listingError(ec);
  // Sorting is by byte value, so "B.json" comes before "a.json".
  std::sort(names.begin(), names.end());
  return names;
}

Result<void> keepUnreadableWorkspaceAside(const fs::path& file,
                                          const std::function<void(std::string line)>& log) {
  auto loads = [](std::string_view text) {
    auto workspace = decodeWorkspace(text);
    // A document that decodes but fails Validate also counts as unreadable and is kept aside.
    return workspace && workspace->Validate();
  };
  auto aside = keepUnreadableFileAside(file, loads, log);
  if (!aside) return std::unexpected(aside.error());
  return {};
}

}  // namespace vh
