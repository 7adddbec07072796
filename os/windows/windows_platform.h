#pragma once
// The Win32 implementation of every platform service, bundled as the os::Platform the Windows
// program and the Windows tests run on. The desktop is the session's (os/desktop_choice.h).

#include "base/clock.h"
#include "os/desktop_choice.h"
#include "os/platform.h"
#include "os/windows/docker_desktop.h"
#include "os/windows/game_icons.h"
#include "os/windows/health_probes.h"
#include "os/windows/launch_conventions.h"
#include "os/windows/processes.h"
#include "os/windows/shell.h"
#include "os/windows/system_probe.h"
#include "os/windows/user_files.h"

namespace vh::os {

struct WindowsPlatform {
  explicit WindowsPlatform(ChosenDesktop chosen)
      : desktop(std::move(chosen.desktop)), hotkeys(std::move(chosen.hotkeys)) {}
  std::unique_ptr<Desktop> desktop;
  std::unique_ptr<HotkeyFacility> hotkeys;
  WindowsShell shell;
  WindowsProcesses processes;
  WindowsSystemProbe probe;
  WindowsLaunchConventions conventions;
  WindowsGameIcons icons{conventions.battleNetLauncherPaths()};
  SystemClock clock;
  WindowsHealthProbes health;
  WindowsUserFiles files;
  WindowsDockerDesktop docker;
  Platform platform() {
    return {*desktop, shell,  processes,   probe, icons, *hotkeys,
            clock,    health, conventions, files, docker};
  }
};

}  // namespace vh::os
