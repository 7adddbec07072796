#pragma once
// Health probes answered by scripts, with a record of every attempt.

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "os/health_probes.h"

namespace vh::testing {

class FakeHealthProbes final : public os::HealthProbes {
 public:
  struct Attempt {
    std::string protocol;  // "http" or "tcp"
    std::string address;
    std::chrono::milliseconds limit;
  };

  // Answers by address; unset hooks fail with "no server at <address>".
  std::function<Result<long>(const std::string& url)> onHttp;
  std::function<Result<void>(const std::string& address)> onTcp;

  std::vector<Attempt> attempts() const;

  Result<long> httpGetStatus(const std::string& url, std::chrono::milliseconds budget) override;
  Result<void> tcpConnect(const std::string& address, std::chrono::milliseconds limit) override;

 private:
  void record(std::string protocol, const std::string& address, std::chrono::milliseconds limit);

  mutable std::mutex mu_;
  std::vector<Attempt> attempts_;
};

}  // namespace vh::testing
