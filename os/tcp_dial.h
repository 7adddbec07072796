#pragma once
// The TCP health check's dial, written once above the platforms: the address is split, its name
// looked up and each address it gives tried in turn, all within the one limit. A platform gives
// only its sockets, as a dialer:
// - `resolve(host, port)`: the addresses in the order to try them (a range), or why the lookup
//   failed. It runs on a thread of its own that may outlive the dial, so it is copied there and
//   must own what it uses.
// - `connectBefore(address, deadline)`: opens one connection and closes it again; 0, or the
//   platform's error code. `timedOut` is the code for a deadline that came first.
// - `errorText(code)`: the system's words for a code.

#include <chrono>
#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

#include "base/deadline_call.h"
#include "base/error.h"
#include "os/host_port.h"

namespace vh::os {

template <typename Dialer>
concept TcpDialer = requires(const Dialer& dialer, const std::string& text, int code) {
  dialer.resolve(text, text);
  { Dialer::timedOut } -> std::convertible_to<int>;
  { dialer.errorText(code) } -> std::convertible_to<std::string>;
};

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

// Connects to "host:port" ("[v6 address]:port") within the limit, the name lookup included.
// Every address is tried in turn until one connects or the time runs out; the first failure is
// the one reported ("dial tcp ADDRESS: i/o timeout", "dial tcp ADDRESS: connect: REASON").
template <TcpDialer Dialer>
Result<void> dialTcp(const Dialer& dialer, const std::string& address,
                     std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  auto hostPort = splitHostPort(address);
  if (!hostPort) return failWrap("dial tcp", hostPort.error());

  auto addresses = lookUpBefore(dialer.resolve, *hostPort, address, deadline);
  if (!addresses) return std::unexpected(addresses.error());

  int firstError = 0;
  for (const auto& one : *addresses) {
    int error = dialer.connectBefore(one, deadline);
    if (error == 0) return {};
    if (firstError == 0) firstError = error;
    if (error == Dialer::timedOut) break;
  }
  if (firstError == Dialer::timedOut) return failf("dial tcp {}: i/o timeout", address);
  return failf("dial tcp {}: connect: {}", address, dialer.errorText(firstError));
}

}  // namespace vh::os
