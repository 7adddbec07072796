#pragma once
// Docker Desktop for Linux, as its package installs it.

#include "os/docker_desktop.h"

namespace vh::os {

class LinuxDockerDesktop final : public DockerDesktop {
 public:
  // /opt/docker-desktop/bin/docker-desktop in a session of its own, so it outlives the host.
  StartOptions startOptions() override;
  // A local engine is pinged on its socket; any other endpoint is left to `docker info`.
  std::optional<bool> engineAnswers(std::chrono::milliseconds limit) override;
};

}  // namespace vh::os
