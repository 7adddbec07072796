#pragma once
// The platform the program and the test host run on: the Linux implementation of every service.

#include "base/clock.h"
#include "os/linux/desktop.h"
#include "os/linux/game_icons.h"
#include "os/linux/hotkeys.h"
#include "os/linux/processes.h"
#include "os/linux/shell.h"
#include "os/linux/system_probe.h"
#include "os/platform.h"

namespace vh::gtk {

struct ProgramPlatform {
  os::LinuxDesktop desktop;
  os::LinuxShell shell;
  os::LinuxProcesses processes;
  os::LinuxSystemProbe probe;
  os::LinuxGameIcons icons;
  os::X11HotkeyFacility hotkeys;
  SystemClock clock;
  os::Platform platform() { return {desktop, shell, processes, probe, icons, hotkeys, clock}; }
};

}  // namespace vh::gtk
