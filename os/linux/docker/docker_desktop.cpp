/*
 * Starts Docker Desktop from its package path, detached, and checks the engine by pinging a local
 * socket when localEngineAddress finds one for the client settings; otherwise the answer is
 * nothing.
 */
#include "os/linux/docker/docker_desktop.h"

#include "os/linux/docker/docker_engine.h"

namespace vh::os {

StartOptions LinuxDockerDesktop::startOptions() {
  StartOptions options;
  options.program = "/opt/docker-desktop/bin/docker-desktop";
  options.detached = true;
  return options;
}

std::optional<bool> LinuxDockerDesktop::engineAnswers(std::chrono::milliseconds limit) {
  auto socket = localEngineAddress(readDockerClientSettings(), linuxEngineForm);
  if (!socket) return std::nullopt;
  return engineAnswersAt(*socket, limit);
}

}  // namespace vh::os
