#pragma once
// Health probes over libcurl (HTTP) and POSIX sockets (TCP).

#include <netdb.h>

#include "os/address_lookup.h"
#include "os/health_probes.h"

namespace vh::os {

struct AddressListDeleter {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddressList = AddressChain<addrinfo, AddressListDeleter>;
using HostResolver = HostResolverOf<AddressList>;

// getaddrinfo, with its error texts.
Result<AddressList> resolveHost(const std::string& host, const std::string& port);

class LinuxHealthProbes final : public HealthProbes {
 public:
  explicit LinuxHealthProbes(HostResolver resolve = resolveHost) : resolve_(std::move(resolve)) {}
  Result<long> httpGetStatus(const std::string& url, std::chrono::milliseconds budget) override;
  // The dial of os/tcp_dial.h (the name lookup counts inside the limit) over this platform's
  // sockets.
  Result<void> tcpConnect(const std::string& address, std::chrono::milliseconds limit) override;

 private:
  HostResolver resolve_;
};

}  // namespace vh::os
