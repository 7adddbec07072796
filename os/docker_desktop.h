#pragma once
// Docker on this platform: where Docker Desktop is installed, how it is started, and whether its
// engine answers without asking the docker program.

#include <chrono>
#include <optional>

#include "os/processes.h"

namespace vh::os {

// May be called from any thread.
class DockerDesktop {
 public:
  virtual ~DockerDesktop() = default;
  // The start of the installed executable (which may be missing): in the background, outliving
  // the host, without a window. Windows: "C:\Program Files\Docker\Docker\Docker Desktop.exe",
  // hidden, in a new process group so it does not share the host's console control events.
  // Linux: /opt/docker-desktop/bin/docker-desktop in a session of its own.
  virtual StartOptions startOptions() = 0;
  // Whether the engine the docker program would use answers within the limit, asked without
  // starting that program; nothing when only the program itself can tell (the default).
  virtual std::optional<bool> engineAnswers(std::chrono::milliseconds) { return std::nullopt; }
};

}  // namespace vh::os
