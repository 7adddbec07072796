#pragma once
// The workspace files of the workspaces folder as listing, export and import see them.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/error.h"

namespace vh {

// True when the lower-cased name ends in ".json" ("A.JSON" counts).
bool hasWorkspaceFileExtension(const std::string& name);

// The names of the folder's workspace files (entries that are not folders and whose names end
// in ".json" in any letter case), ascending by the names' bytes. Fails with
// "failed to read workspaces folder: ..." when the folder cannot be listed.
Result<std::vector<std::string>> listWorkspaceFiles(const std::filesystem::path& folder);

// Before a workspace file is replaced: keeps it aside (unreadable_files.h) when it does not
// load as a valid document.
Result<void> keepUnreadableWorkspaceAside(const std::filesystem::path& file,
                                          const std::function<void(std::string line)>& log);

}  // namespace vh
