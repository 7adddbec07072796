#include "os/processes.h"

#include <fmt/format.h>

namespace vh::os {

std::string Completion::failureText() const {
  if (!signal.empty()) return "signal: " + signal;
  return fmt::format("exit status {}", exitCode);
}

Result<Completion> runToEnd(Processes& processes, const StartOptions& options) {
  auto handle = processes.start(options);
  if (!handle) return std::unexpected(handle.error());
  return (*handle)->wait();
}

}  // namespace vh::os
