/*
 * Starts Docker Desktop from its installed path, hidden and in its own process group, and asks
 * whether its engine answers by pinging the local named pipe the client settings name.
 */
#include "os/windows/docker_desktop.h"

#include "os/windows/docker_engine.h"

namespace vh::os {

StartOptions WindowsDockerDesktop::startOptions() {
  StartOptions options;
  options.program = "C:\\Program Files\\Docker\\Docker\\Docker Desktop.exe";
  options.ownProcessGroup = true;
  options.hiddenWindow = true;
  return options;
}

std::optional<bool> WindowsDockerDesktop::engineAnswers(std::chrono::milliseconds limit) {
  auto pipe = localEngineAddress(readDockerClientSettings(), windowsEngineForm);
  // Without a local pipe address the answer stays unknown (nullopt), not false.
  if (!pipe) return std::nullopt;
  return engineAnswersAtPipe(*pipe, limit);
}

}  // namespace vh::os
