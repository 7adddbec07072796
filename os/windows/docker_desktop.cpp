#include "os/windows/docker_desktop.h"

#include <windows.h>

#include "os/windows/docker_engine.h"

namespace vh::os {

StartOptions WindowsDockerDesktop::startOptions() {
  StartOptions options;
  options.program = "C:\\Program Files\\Docker\\Docker\\Docker Desktop.exe";
  options.creationFlags = CREATE_NEW_PROCESS_GROUP;
  options.hideWindow = true;
  return options;
}

std::optional<bool> WindowsDockerDesktop::engineAnswers(std::chrono::milliseconds limit) {
  auto pipe = localEngineAddress(readDockerClientSettings(), windowsEngineForm);
  if (!pipe) return std::nullopt;
  return engineAnswersAtPipe(*pipe, limit);
}

}  // namespace vh::os
