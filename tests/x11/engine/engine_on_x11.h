#pragma once
// The engine over the real desktop and real processes of the test session, and the documents
// its tests build.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "base/files.h"
#include "engine/manager.h"
#include "os/linux/x11/desktop.h"
#include "tests/support/real_services.h"
#include "tests/x11/support/x_session.h"

namespace vh {

// The real desktop, processes and clock; the services these steps never use are fakes.
struct RealPlatform {
  // `placeBeforeMapping` false: launched windows are placed only once shown, as before.
  explicit RealPlatform(bool placeBeforeMapping = true) : desktop({}, {}, placeBeforeMapping) {}
  os::LinuxDesktop desktop;
  RealServices services;
  os::Platform platform() { return services.platform(desktop); }
};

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
                                            std::vector<TeardownStep> rules = {},
                                            std::string id = "x11") {
  auto ws = std::make_shared<Workspace>();
  ws->WorkspaceID = std::move(id);
  ws->Name = "Real windows";
  ws->LaunchSequence = List<LaunchStep>(std::move(steps));
  ws->TeardownSequence = List<TeardownStep>(std::move(rules));
  return ws;
}

// Running, as opposed to gone or ended and waiting to be reaped.
inline bool running(pid_t pid) {
  std::string text = vh::readWholeFile("/proc/" + std::to_string(pid) + "/stat").value_or("");
  auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

class EngineOnX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    manager.SetOnLog([this](const std::string& line) {
      std::lock_guard lock(mu);
      lines.push_back(line);
    });
  }
  Result<void> activate(std::shared_ptr<const Workspace> ws) {
    return manager.ActivateWorkspace(Cancellation::background(), std::move(ws));
  }

  RealPlatform real;
  WorkspaceManager manager{real.platform()};
  std::mutex mu;
  std::vector<std::string> lines;
};

// The workspace's programs in the order they were started. A program is filed again once its
// window is found, which may come before the next program starts.
inline std::vector<pid_t> startedPrograms(const WorkspaceManager& manager,
                                          const std::string& workspaceId) {
  std::vector<pid_t> started;
  for (auto pid : manager.filedProcessIds(workspaceId))
    if (std::find(started.begin(), started.end(), static_cast<pid_t>(pid)) == started.end())
      started.push_back(static_cast<pid_t>(pid));
  return started;
}

}  // namespace vh
