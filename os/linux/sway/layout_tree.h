#pragma once
// What sway's get_tree, get_outputs and get_workspaces replies say, read into plain records.
// Reading is strict about what it uses (a reply that is not the shape sway gives is an error
// naming sway) and ignores everything else.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "os/types.h"

namespace vh::os::sway {

// One window (a container holding a view) of the tree.
struct SwayWindow {
  int64_t conId = 0;
  ProcessId pid = 0;
  std::string appId;  // the Wayland app id, or the X11 class of an XWayland window
  std::string title;
  Rect rect;  // the container, decorations included, in layout coordinates
  bool floating = false;
  bool fullscreen = false;
  bool focused = false;
  bool inScratchpad = false;
  // On the workspace its output shows.
  bool onVisibleWorkspace = false;
  std::string workspace;
  int64_t workspaceNumber = -1;  // -1 when the workspace's name starts with no number
};

// Every window of the tree, front to back: each container's children in its focus order (the
// most recently focused first), floating windows of a workspace before its tiled ones.
Result<std::vector<SwayWindow>> readWindows(std::string_view getTreeReply);

// The active outputs as monitors, in the reply's order (sway has no primary output).
Result<std::vector<RawMonitor>> readOutputs(std::string_view getOutputsReply);

// The number of the focused workspace; nullopt when it has none.
Result<std::optional<int64_t>> readFocusedWorkspaceNumber(std::string_view getWorkspacesReply);

// The first error of a run_command reply (its "error" text), or success when every command in
// it succeeded.
Result<void> readCommandOutcome(std::string_view runCommandReply);

}  // namespace vh::os::sway
