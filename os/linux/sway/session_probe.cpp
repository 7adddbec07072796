#include "os/linux/sway/session_probe.h"

#include "os/linux/sway/ipc_connection.h"

namespace vh::os::sway {

std::optional<std::string> answeringSocket(
    const std::function<const char*(const char*)>& getEnvironment) {
  const char* path = getEnvironment("SWAYSOCK");
  if (!path || !*path) return std::nullopt;
  auto connection = IpcConnection::open(path);
  if (!connection) return std::nullopt;
  // A start-up check: a socket that does not answer at once is not worth waiting for.
  if (!connection->request(MessageType::getVersion, {}, std::chrono::milliseconds(500)))
    return std::nullopt;
  return std::string(path);
}

}  // namespace vh::os::sway
