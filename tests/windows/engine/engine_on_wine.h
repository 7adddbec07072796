/*
 * step and workspace build the plain data a test hands to activate, and EngineOnWine owns the
 * manager and records every log line it emits from SetUp on. Tests call activate, then read
 * process ids, windows and log() while the manager's background work goes on. The log callback
 * appends under mu and log() copies under the same lock, so a failure message can be built at any
 * time.
 */
#pragma once
// The engine on the Wine desktop for the engine's Windows tests: a WorkspaceManager over the
// real Windows platform whose log the test reads, and workspaces built from launch steps.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/manager.h"
#include "os/windows/windows_platform.h"

namespace vh::windowstest {

// number becomes Step, which activation errors quote as "launch step N".
inline LaunchStep step(int64_t number, std::string type, std::string executable,
                       std::vector<std::string> arguments,
                       std::optional<WindowRules> rules = std::nullopt) {
  LaunchStep s;
  s.Step = number;
  s.Type = std::move(type);
  s.Executable = std::move(executable);
  s.Arguments = List<std::string>(std::move(arguments));
  s.WindowRules = std::move(rules);
  return s;
}

inline std::shared_ptr<Workspace> workspace(std::vector<LaunchStep> steps,
                                            std::vector<TeardownStep> rules = {}) {
  auto ws = std::make_shared<Workspace>();
  // Tests read back what a workspace started by passing this id to filedProcessIds.
  ws->WorkspaceID = "wine";
  ws->Name = "Real windows";
  ws->LaunchSequence = List<LaunchStep>(std::move(steps));
  ws->TeardownSequence = List<TeardownStep>(std::move(rules));
  return ws;
}

class EngineOnWine : public ::testing::Test {
 protected:
  void SetUp() override {
    // Log lines can arrive while the test reads them, so each append takes mu.
    manager.SetOnLog([this](const std::string& line) {
      std::lock_guard lock(mu);
      lines.push_back(line);
    });
  }
  Result<void> activate(std::shared_ptr<const Workspace> ws) {
    return manager.ActivateWorkspace(Cancellation::background(), std::move(ws));
  }
  std::string log() {
    std::lock_guard lock(mu);
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
  }

  // Declared before manager: members are built in declaration order, so manager gets the platform
  // of a real that already exists.
  os::WindowsPlatform real{os::chooseDesktop()};
  WorkspaceManager manager{real.platform()};
  std::mutex mu;
  std::vector<std::string> lines;
};

}  // namespace vh::windowstest
