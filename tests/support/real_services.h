#pragma once
// The real processes, launch conventions and clock for the engine on a real desktop; the
// services these activations never use (shell, probes, icons, hotkeys, health, files, Docker)
// are fakes.

#include "engine/manager.h"
#include "os/linux/freedesktop/launch_conventions.h"
#include "os/linux/process/processes.h"
#include "tests/fakes/fake_services.h"

namespace vh {

struct RealServices {
  os::LinuxProcesses processes;
  testing::FakeShell shell;
  testing::FakeProbe probe;
  testing::FakeIcons icons;
  testing::FakeHotkeys hotkeys;
  SystemClock clock;
  testing::FakeHealthProbes health;
  os::LinuxLaunchConventions conventions;
  testing::FakeUserFiles files;
  testing::FakeDockerDesktop docker;
  os::Platform platform(os::Desktop& desktop) {
    return {desktop, shell,  processes,   probe, icons, hotkeys,
            clock,   health, conventions, files, docker};
  }
};

}  // namespace vh
