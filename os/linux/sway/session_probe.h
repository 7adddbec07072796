#pragma once
// Whether the session's sway answers on its IPC socket.

#include <functional>
#include <optional>
#include <string>

namespace vh::os::sway {

// The socket SWAYSOCK names, when sway (or another compositor speaking the i3 IPC) answers a
// version request on it within a moment; nullopt otherwise.
std::optional<std::string> answeringSocket(
    const std::function<const char*(const char*)>& getEnvironment);

}  // namespace vh::os::sway
