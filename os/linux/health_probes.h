#pragma once
// Health probes over libcurl (HTTP) and POSIX sockets (TCP).

#include "os/health_probes.h"

namespace vh::os {

class LinuxHealthProbes final : public HealthProbes {
 public:
  Result<long> httpGetStatus(const std::string& url, std::chrono::milliseconds budget) override;
  Result<void> tcpConnect(const std::string& address, std::chrono::milliseconds limit) override;
};

}  // namespace vh::os
