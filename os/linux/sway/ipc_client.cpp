/*
 * All requests share one connection under mu_, so no thread ever reads a reply meant for another.
 */
#include "os/linux/sway/ipc_client.h"

#include "os/linux/sway/layout_tree.h"

namespace vh::os::sway {

Result<std::string> IpcClient::request(MessageType type, std::string_view payload) {
  std::lock_guard lock(mu_);
  // A connection closed by an earlier failure is replaced here, with one attempt per call.
  if (!connection_ || !connection_->isOpen()) {
    auto opened = IpcConnection::open(socketPath_);
    if (!opened) return std::unexpected(opened.error());
    connection_ = std::move(*opened);
  }
  return connection_->request(type, payload, requestLimit);
}

// sway's reply is a list of outcomes, checked by readCommandOutcome.
Result<void> IpcClient::runCommand(const std::string& command) {
  auto reply = request(MessageType::runCommand, command);
  if (!reply) return std::unexpected(reply.error());
  return readCommandOutcome(*reply);
}

}  // namespace vh::os::sway
