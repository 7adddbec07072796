#include "os/windows/docker_desktop.h"

#include <windows.h>

namespace vh::os {

StartOptions WindowsDockerDesktop::startOptions() {
  StartOptions options;
  options.program = "C:\\Program Files\\Docker\\Docker\\Docker Desktop.exe";
  options.creationFlags = CREATE_NEW_PROCESS_GROUP;
  options.hideWindow = true;
  return options;
}

}  // namespace vh::os
