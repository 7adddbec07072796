#pragma once
// What the host's services receive from App instead of reaching into it: the engine's log, the
// configuration and workspaces folders (resolved afresh on every use, since resolving can fail)
// and hotkey registration for a workspace.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/error.h"

namespace vh {

// Writes one line to the engine's log (standard error and the page).
using LogFunction = std::function<void(std::string line)>;

// Gives a folder such as ".../Vornhall/workspaces", or why it cannot be determined.
using FolderResolver = std::function<Result<std::filesystem::path>()>;

// Registers (replacing any earlier registration) the hotkey under the workspace id, with a
// callback that activates that workspace.
using HotkeyRegistrar =
    std::function<Result<void>(const std::string& workspaceId, const std::string& hotkey)>;

// Whether a relative file name would reach beyond a plain file on this platform.
using UnsafeNameCheck = std::function<bool(std::string_view name)>;

}  // namespace vh
