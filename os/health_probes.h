#pragma once
// One attempt of a service health check: an HTTP GET or a TCP connect, each bounded in time.
// Both may be called from any thread, several at once.

#include <chrono>
#include <string>

#include "base/error.h"

namespace vh::os {

class HealthProbes {
 public:
  virtual ~HealthProbes() = default;
  // Sends a GET for the address, following up to 10 redirects (web addresses only) and verifying
  // certificates, all within the budget. The response body is never read. Gives the final
  // status, or the reason the exchange failed.
  virtual Result<long> httpGetStatus(const std::string& url, std::chrono::milliseconds budget) = 0;
  // Opens a TCP connection to "host:port" ("[v6 address]:port" for IPv6 literals) within the
  // limit and closes it again; no data is sent.
  virtual Result<void> tcpConnect(const std::string& address, std::chrono::milliseconds limit) = 0;
};

}  // namespace vh::os
