#include "os/linux/docker_desktop.h"

#include <cstdlib>

#include "os/linux/docker_engine.h"
#include "os/linux/processes.h"

namespace vh::os {

StartOptions LinuxDockerDesktop::startOptions() {
  StartOptions options;
  options.program = "/opt/docker-desktop/bin/docker-desktop";
  options.newSession = true;
  return options;
}

std::optional<bool> LinuxDockerDesktop::engineAnswers(std::chrono::milliseconds limit) {
  auto socket = localEngineSocket(readDockerClientSettings());
  if (!socket) return std::nullopt;
  // Without the docker program nothing that needs the engine can run, as `docker info` says.
  const char* path = std::getenv("PATH");
  if (!lookPathIn("docker", path ? path : "")) return false;
  return engineAnswersAt(*socket, limit);
}

}  // namespace vh::os
