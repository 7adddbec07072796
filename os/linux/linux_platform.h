#pragma once
// The Linux implementation of every platform service, bundled as the os::Platform the program
// and the test host run on. The desktop is the session's (chooseDesktop in
// os/linux/desktop_choice.h).

#include "base/clock.h"
#include "os/linux/desktop_choice.h"
#include "os/linux/docker/docker_desktop.h"
#include "os/linux/freedesktop/game_icons.h"
#include "os/linux/freedesktop/launch_conventions.h"
#include "os/linux/freedesktop/shell.h"
#include "os/linux/freedesktop/user_files.h"
#include "os/linux/health/health_probes.h"
#include "os/linux/process/processes.h"
#include "os/linux/procfs/system_probe.h"
#include "os/platform.h"

namespace vh::os {

struct LinuxPlatform {
  explicit LinuxPlatform(ChosenDesktop chosen)
      : desktop(std::move(chosen.desktop)), hotkeys(std::move(chosen.hotkeys)) {}
  std::unique_ptr<Desktop> desktop;
  std::unique_ptr<HotkeyFacility> hotkeys;
  LinuxShell shell;
  LinuxProcesses processes;
  LinuxSystemProbe probe;
  LinuxGameIcons icons;
  SystemClock clock;
  LinuxHealthProbes health;
  LinuxLaunchConventions conventions;
  LinuxUserFiles files;
  LinuxDockerDesktop docker;
  Platform platform() {
    return {*desktop, shell,  processes,   probe, icons, *hotkeys,
            clock,    health, conventions, files, docker};
  }
};

}  // namespace vh::os
