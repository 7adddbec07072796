/*
 * Records each probe attempt with its address and time limit, then answers it from the scripted
 * hook for its protocol, or fails naming the address when that hook is unset.
 */
#include "tests/fakes/fake_health_probes.h"

namespace vh::testing {

std::vector<FakeHealthProbes::Attempt> FakeHealthProbes::attempts() const {
  std::lock_guard lock(mu_);
  return attempts_;
}

void FakeHealthProbes::record(std::string protocol, const std::string& address,
                              std::chrono::milliseconds limit) {
  std::lock_guard lock(mu_);
  attempts_.push_back({std::move(protocol), address, limit});
}

Result<long> FakeHealthProbes::httpGetStatus(const std::string& url,
                                             std::chrono::milliseconds budget) {
  record("http", url, budget);
  if (!onHttp) return failf("no server at {}", url);
  // The hook runs after record() has released the lock, so a hook may call attempts() itself.
  return onHttp(url);
}

Result<void> FakeHealthProbes::tcpConnect(const std::string& address,
                                          std::chrono::milliseconds limit) {
  record("tcp", address, limit);
  if (!onTcp) return failf("no server at {}", address);
  return onTcp(address);
}

}  // namespace vh::testing
