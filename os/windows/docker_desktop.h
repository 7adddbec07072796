#pragma once
// Docker Desktop for Windows, as its installer places it.

#include "os/docker_desktop.h"

namespace vh::os {

class WindowsDockerDesktop final : public DockerDesktop {
 public:
  // "C:\Program Files\Docker\Docker\Docker Desktop.exe", hidden, in a new process group.
  StartOptions startOptions() override;
  // A local engine is pinged on its named pipe; any other endpoint is left to `docker info`.
  std::optional<bool> engineAnswers(std::chrono::milliseconds limit) override;
};

}  // namespace vh::os
