#pragma once
// Dial addresses as the TCP health check writes them: "host:port", "[v6 address]:port".

#include <chrono>
#include <string>
#include <type_traits>

#include "base/deadline_call.h"
#include "base/error.h"

namespace vh::os {

struct HostPort {
  std::string host;
  std::string port;
};

// Splits the address, or says why it cannot ("address x: missing port in address").
Result<HostPort> splitHostPort(const std::string& address);

// The platform's addresses for the host and port, looked up before the deadline: a lookup that
// outlives it fails with "dial tcp: lookup ADDRESS: i/o timeout" and finishes alone, since
// lookups cannot be interrupted. `resolve(host, port)` gives the platform's address list.
template <typename Resolver>
auto lookUpBefore(Resolver resolve, HostPort where, const std::string& address,
                  std::chrono::steady_clock::time_point deadline)
    -> std::invoke_result_t<Resolver, const std::string&, const std::string&> {
  auto resolved = callBefore([resolve = std::move(resolve),
                              where = std::move(where)] { return resolve(where.host, where.port); },
                             deadline);
  if (!resolved) return failf("dial tcp: lookup {}: i/o timeout", address);
  if (!*resolved) return failf("dial tcp: lookup {}: {}", address, resolved->error().message());
  return std::move(*resolved);
}

}  // namespace vh::os
