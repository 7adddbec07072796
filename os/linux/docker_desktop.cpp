#include "os/linux/docker_desktop.h"

namespace vh::os {

StartOptions LinuxDockerDesktop::startOptions() {
  StartOptions options;
  options.program = "/opt/docker-desktop/bin/docker-desktop";
  options.newSession = true;
  return options;
}

}  // namespace vh::os
