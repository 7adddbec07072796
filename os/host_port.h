#pragma once
// Dial addresses as the TCP health check writes them: "host:port", "[v6 address]:port".

#include <string>

#include "base/error.h"

namespace vh::os {

struct HostPort {
  std::string host;
  std::string port;
};

// Splits the address, or says why it cannot ("address x: missing port in address").
Result<HostPort> splitHostPort(const std::string& address);

}  // namespace vh::os
