#pragma once
// Processes on Windows: CreateProcessW with a PATHEXT search and command-line quoting, pipes for
// captured streams, and the process list (Toolhelp) for ending programs by image name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "os/processes.h"

namespace vh::os {

// The creation flags that carry the start options' intents (the console, the job, the process
// group); the environment and handle flags are added by `start`.
uint32_t creationFlagsFor(const StartOptions& options);

// May be used from any thread.
class WindowsProcesses final : public Processes {
 public:
  // A job object whose processes may break away when they ask to; closing it ends nothing, so
  // the programs outlive the host.
  std::shared_ptr<ProcessGroup> newGroup() override;
  Result<std::unique_ptr<ProcessHandle>> start(const StartOptions& options) override;
  Result<std::unique_ptr<ProcessHandle>> open(ProcessId pid) override;
  // Polite: WM_CLOSE to every top-level window of each matching process (what taskkill does
  // without /F). Forced: TerminateProcess with exit code 1. The image name is compared without
  // regard to letter case; the program's own process is never touched.
  void endByImageName(const std::string& imageName, bool force) override;
  std::vector<std::string> environment() override;
  std::string ownExecutablePath() override;
  // Along %PATH% with the extensions of %PATHEXT%.
  Result<std::string> lookPath(const std::string& program) override;
};

}  // namespace vh::os
