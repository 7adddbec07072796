#pragma once
// Health probes over WinHTTP (HTTP) and Winsock (TCP).

#include "os/health_probes.h"

namespace vh::os {

class WindowsHealthProbes final : public HealthProbes {
 public:
  // WinHTTP verifies certificates itself; redirects are followed by it, at most 10.
  Result<long> httpGetStatus(const std::string& url, std::chrono::milliseconds budget) override;
  Result<void> tcpConnect(const std::string& address, std::chrono::milliseconds limit) override;
};

}  // namespace vh::os
