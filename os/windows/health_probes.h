#pragma once
// Health probes over WinHTTP (HTTP) and Winsock (TCP).

#include "os/address_lookup.h"
#include "os/health_probes.h"

// Winsock's address list (ADDRINFOW), named here without the Winsock headers, which must come
// before <windows.h> wherever they are included.
struct addrinfoW;

namespace vh::os {

struct AddressListDeleter {
  void operator()(addrinfoW* list) const;
};
using AddressList = AddressChain<addrinfoW, AddressListDeleter>;
using HostResolver = HostResolverOf<AddressList>;

// GetAddrInfoW, with the system's error texts.
Result<AddressList> resolveHost(const std::string& host, const std::string& port);

class WindowsHealthProbes final : public HealthProbes {
 public:
  explicit WindowsHealthProbes(HostResolver resolve = resolveHost) : resolve_(std::move(resolve)) {}
  // WinHTTP verifies certificates itself; redirects are followed by it, at most 10.
  Result<long> httpGetStatus(const std::string& url, std::chrono::milliseconds budget) override;
  // The dial of os/tcp_dial.h (the name lookup counts inside the limit) over this platform's
  // sockets.
  Result<void> tcpConnect(const std::string& address, std::chrono::milliseconds limit) override;

 private:
  HostResolver resolve_;
};

}  // namespace vh::os
