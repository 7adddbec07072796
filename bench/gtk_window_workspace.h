#pragma once
// The workspace the compositor placement benchmarks (KWin, GNOME Shell) activate: one native
// Wayland GTK window a step (tests/kwin/support/gtk_window.py, VORNHALL_GTK_WINDOW), each
// with its rule and the frame it should end with.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/manager.h"
#include "os/types.h"

namespace vh::bench {

struct FrameTarget {
  int64_t monitor;  // in the program's numbering
  int32_t x, y, width, height;
  os::Rect frame;  // the same in layout coordinates
};

inline std::string windowTitle(const std::string& prefix, size_t i) {
  return prefix + " " + std::to_string(i);
}

inline std::shared_ptr<Workspace> gtkWindowWorkspace(const std::string& id,
                                                     const std::string& titlePrefix,
                                                     std::span<const FrameTarget> targets) {
  auto ws = std::make_shared<Workspace>();
  ws->WorkspaceID = id;
  ws->Name = titlePrefix;
  std::vector<LaunchStep> steps;
  for (size_t i = 0; i < targets.size(); ++i) {
    LaunchStep s;
    s.Step = static_cast<int64_t>(i) + 1;
    s.Type = "application";
    s.Executable = VORNHALL_GTK_WINDOW;
    s.Arguments = List<std::string>({windowTitle(titlePrefix, i)});
    const auto& t = targets[i];
    s.WindowRules = WindowRules{"", t.monitor, t.x, t.y, t.width, t.height};
    steps.push_back(std::move(s));
  }
  ws->LaunchSequence = List<LaunchStep>(std::move(steps));
  return ws;
}

}  // namespace vh::bench
