#pragma once
// Requests to sway from any thread over one shared connection, opened again at the next request
// after it failed, so a restarted compositor is reached again and a dead one costs each call
// one bounded attempt.

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "os/linux/sway/ipc_connection.h"

namespace vh::os::sway {

// How long one request may wait for sway's answer.
constexpr std::chrono::milliseconds requestLimit{2000};

class IpcClient {
 public:
  explicit IpcClient(std::string socketPath) : socketPath_(std::move(socketPath)) {}

  const std::string& socketPath() const { return socketPath_; }
  Result<std::string> request(MessageType type, std::string_view payload);
  // Runs a command list; the first refusal is the error, in sway's words.
  Result<void> runCommand(const std::string& command);

 private:
  std::string socketPath_;
  std::mutex mu_;
  std::optional<IpcConnection> connection_;
};

}  // namespace vh::os::sway
