/*
 * Splits a dial address into host and port text, in the bracketed form for IPv6 literals. Failures
 * carry a message that names the address. The port is neither checked for digits nor required to
 * be non-empty.
 */
#include "os/host_port.h"

namespace vh::os {

Result<HostPort> splitHostPort(const std::string& address) {
  auto missingPort = [&] { return failf("address {}: missing port in address", address); };
  if (!address.empty() && address.front() == '[') {
    size_t close = address.find(']');
    if (close == std::string::npos) return failf("address {}: missing ']' in address", address);
    // For "[::1]:80", close is 4, giving host "::1" and port "80"; "[::1]" with nothing after the
    // bracket fails as a missing port.
    if (close + 1 >= address.size() || address[close + 1] != ':') return missingPort();
    return HostPort{address.substr(1, close - 1), address.substr(close + 2)};
  }
  size_t colon = address.rfind(':');
  if (colon == std::string::npos) return missingPort();
  // An unbracketed address with a second colon, such as a bare IPv6 literal, is rejected rather
  // than split at its last colon.
  if (address.find(':') != colon) return failf("address {}: too many colons in address", address);
  return HostPort{address.substr(0, colon), address.substr(colon + 1)};
}

}  // namespace vh::os
