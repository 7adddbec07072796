#pragma once
// Docker Desktop for Windows, as its installer places it.

#include "os/docker_desktop.h"

namespace vh::os {

class WindowsDockerDesktop final : public DockerDesktop {
 public:
  // "C:\Program Files\Docker\Docker\Docker Desktop.exe", hidden, in a new process group.
  StartOptions startOptions() override;
};

}  // namespace vh::os
