#include "os/processes.h"

#include <fmt/format.h>

namespace vh::os {

std::string Completion::failureText() const {
  if (!signal.empty()) return "signal: " + signal;
  // Windows exit codes are 32-bit; large ones are NTSTATUS values, readable only in hex.
  auto code = static_cast<uint32_t>(exitCode);
  if (code >= 65536) return fmt::format("exit status 0x{:x}", code);
  return fmt::format("exit status {}", exitCode);
}

Result<Completion> runToEnd(Processes& processes, const StartOptions& options) {
  auto handle = processes.start(options);
  if (!handle) return std::unexpected(handle.error());
  return (*handle)->wait();
}

}  // namespace vh::os
