#pragma once
// Docker Desktop for Linux, as its package installs it.

#include "os/docker_desktop.h"

namespace vh::os {

class LinuxDockerDesktop final : public DockerDesktop {
 public:
  // /opt/docker-desktop/bin/docker-desktop in a session of its own, so it outlives the host.
  StartOptions startOptions() override;
};

}  // namespace vh::os
