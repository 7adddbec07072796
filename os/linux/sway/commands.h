#pragma once
// The sway commands this program sends. Every command picks its window by con_id or pid, never
// by a title or an app id, so no text a program chose for its window ever reaches the command
// parser: a title full of quotes, brackets, semicolons or commas can neither add a command nor
// widen the criteria.

#include <cstdint>
#include <string>

#include "os/hotkey.h"
#include "os/types.h"

namespace vh::os::sway {

// Floats the window without a border, sizes it, then moves it: a resize keeps the window's
// centre, and sway moves only floating windows to an absolute position.
std::string placeCommand(int64_t conId, const Rect& outer);
// The same placement for a window on a workspace out of view, which it keeps: sway moves a
// floating window to the workspace in view on the output at its new position.
std::string placeOnWorkspaceCommand(int64_t conId, const Rect& outer, int64_t workspaceNumber);

// The same placement as a rule for every window the process maps from now on, applied before
// the window's first frame. The command list is quoted as one argument; unquoted, only its
// first command would become the rule.
std::string placementRuleCommand(ProcessId pid, const Rect& outer);

std::string showFromScratchpadCommand(int64_t conId);
std::string leaveFullscreenCommand(int64_t conId);
std::string moveToWorkspaceCommand(int64_t conId, int64_t workspaceNumber);
// Shows a floating window on every workspace of its output (sway keeps tiled windows where they
// are).
std::string stickCommand(int64_t conId);
std::string focusCommand(int64_t conId);
std::string showWorkspaceCommand(int64_t workspaceNumber);

// The key combination in sway's bindsym form ("Mod4+Shift+e"); empty when the key has no name
// sway knows.
std::string bindingCombination(const Hotkey& hotkey);
std::string bindCommand(const std::string& combination, const std::string& notice);
std::string unbindCommand(const std::string& combination);

}  // namespace vh::os::sway
