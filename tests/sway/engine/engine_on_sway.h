#pragma once
// The engine over the real sway desktop and real processes of the test compositor.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/manager.h"
#include "os/linux/freedesktop/launch_conventions.h"
#include "os/linux/process/processes.h"
#include "os/linux/sway/desktop.h"
#include "os/linux/sway/hotkeys.h"
#include "tests/fakes/fake_services.h"
// The documents' helpers (step, workspace, running) of the x11 layer's engine tests.
#include "tests/sway/support/sway_session.h"
#include "tests/x11/engine/engine_on_x11.h"

namespace vh {

// The real desktop, hotkeys, processes and clock; the services these steps never use are fakes.
struct RealSwayPlatform {
  os::sway::SwayDesktop desktop{swaytest::session().socketPath()};
  os::sway::SwayHotkeyFacility hotkeys{swaytest::session().socketPath()};
  os::LinuxProcesses processes;
  testing::FakeShell shell;
  testing::FakeProbe probe;
  testing::FakeIcons icons;
  SystemClock clock;
  testing::FakeHealthProbes health;
  os::LinuxLaunchConventions conventions;
  testing::FakeUserFiles files;
  testing::FakeDockerDesktop docker;
  os::Platform platform() {
    return {desktop, shell,  processes,   probe, icons, hotkeys,
            clock,   health, conventions, files, docker};
  }
};

class EngineOnSway : public ::testing::Test {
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

  RealSwayPlatform real;
  WorkspaceManager manager{real.platform()};
  std::mutex mu;
  std::vector<std::string> lines;
};

}  // namespace vh
