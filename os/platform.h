#pragma once
// The platform services the engine and the host receive at construction.

#include "base/clock.h"
#include "os/desktop.h"
#include "os/docker_desktop.h"
#include "os/game_icons.h"
#include "os/health_probes.h"
#include "os/hotkey_facility.h"
#include "os/launch_conventions.h"
#include "os/processes.h"
#include "os/shell.h"
#include "os/system_probe.h"
#include "os/user_files.h"

namespace vh::os {

struct Platform {
  Desktop& desktop;
  Shell& shell;
  Processes& processes;
  SystemProbe& probe;
  GameIcons& icons;
  HotkeyFacility& hotkeys;
  Clock& clock;
  HealthProbes& health;
  LaunchConventions& conventions;
  UserFiles& files;
  DockerDesktop& docker;
};

}  // namespace vh::os
