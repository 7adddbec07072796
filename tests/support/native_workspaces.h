#pragma once
// What the engine tests on a compositor (KWin, GNOME Shell) build their workspaces from: a step
// that starts a program with an optional window rule, a workspace of such steps, and whether a
// started process still runs.

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "engine/manager.h"

namespace vh::compositortest {

inline LaunchStep applicationStep(int64_t number, std::string executable,
                                  std::vector<std::string> arguments,
                                  std::optional<WindowRules> rules = std::nullopt) {
  LaunchStep s;
  s.Step = number;
  s.Type = "application";
  s.Executable = std::move(executable);
  s.Arguments = List<std::string>(std::move(arguments));
  s.WindowRules = std::move(rules);
  return s;
}

inline std::shared_ptr<Workspace> nativeWorkspace(std::string id, std::vector<LaunchStep> steps,
                                                  int64_t virtualDesktop = 0) {
  auto ws = std::make_shared<Workspace>();
  ws->WorkspaceID = std::move(id);
  ws->Name = "Native windows";
  ws->VirtualDesktop = virtualDesktop;
  ws->LaunchSequence = List<LaunchStep>(std::move(steps));
  return ws;
}

// Running and not a zombie, from /proc.
inline bool processRunning(pid_t pid) {
  std::string text = readWholeFile("/proc/" + std::to_string(pid) + "/stat").value_or("");
  auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

}  // namespace vh::compositortest
