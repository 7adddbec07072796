#include <winsock2.h>
#include <ws2tcpip.h>

#include <memory>
#include <mutex>

#include "os/host_port.h"
#include "os/windows/error_text.h"
#include "os/windows/health_probes.h"
#include "os/windows/wide_text.h"

namespace vh::os {
namespace {

using SteadyClock = std::chrono::steady_clock;

void startWinsockOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  });
}

struct AddressListDeleter {
  void operator()(ADDRINFOW* list) const { FreeAddrInfoW(list); }
};

struct SocketCloser {
  SOCKET socket;
  ~SocketCloser() {
    if (socket != INVALID_SOCKET) closesocket(socket);
  }
};

// One non-blocking connect, waited for until the deadline. Returns the Winsock error, 0 on
// success. select() rather than WSAPoll: WSAPoll misses failed connects on older Windows 10.
int connectBefore(const ADDRINFOW& address, SteadyClock::time_point deadline) {
  SocketCloser s{::socket(address.ai_family, address.ai_socktype, address.ai_protocol)};
  if (s.socket == INVALID_SOCKET) return WSAGetLastError();
  u_long nonBlocking = 1;
  if (ioctlsocket(s.socket, FIONBIO, &nonBlocking) != 0) return WSAGetLastError();
  if (::connect(s.socket, address.ai_addr, static_cast<int>(address.ai_addrlen)) == 0) return 0;
  if (int error = WSAGetLastError(); error != WSAEWOULDBLOCK) return error;
  auto left = std::chrono::ceil<std::chrono::microseconds>(deadline - SteadyClock::now());
  if (left.count() <= 0) return WSAETIMEDOUT;
  timeval wait{static_cast<long>(left.count() / 1000000),
               static_cast<long>(left.count() % 1000000)};
  fd_set writable, failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(s.socket, &writable);
  FD_SET(s.socket, &failed);
  int ready = ::select(0, nullptr, &writable, &failed, &wait);
  if (ready == SOCKET_ERROR) return WSAGetLastError();
  if (ready == 0) return WSAETIMEDOUT;
  int error = 0, length = sizeof error;
  if (getsockopt(s.socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0)
    return WSAGetLastError();
  return error;
}

}  // namespace

Result<void> WindowsHealthProbes::tcpConnect(const std::string& address,
                                             std::chrono::milliseconds limit) {
  startWinsockOnce();
  auto deadline = SteadyClock::now() + limit;
  auto hostPort = splitHostPort(address);
  if (!hostPort) return failWrap("dial tcp", hostPort.error());

  ADDRINFOW hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  ADDRINFOW* found = nullptr;
  std::wstring host = toWide(hostPort->host), port = toWide(hostPort->port);
  int resolved = GetAddrInfoW(host.empty() ? nullptr : host.c_str(), port.c_str(), &hints, &found);
  if (resolved != 0)
    return failf("dial tcp: lookup {}: {}", address,
                 windowsErrorText(static_cast<DWORD>(resolved)));
  std::unique_ptr<ADDRINFOW, AddressListDeleter> addresses(found);

  // Every resolved address is tried in turn within the one limit; the first error is reported.
  int firstError = 0;
  for (const ADDRINFOW* a = addresses.get(); a; a = a->ai_next) {
    int error = connectBefore(*a, deadline);
    if (error == 0) return {};
    if (firstError == 0) firstError = error;
    if (error == WSAETIMEDOUT) break;
  }
  if (firstError == WSAETIMEDOUT) return failf("dial tcp {}: i/o timeout", address);
  return failf("dial tcp {}: connect: {}", address,
               windowsErrorText(static_cast<DWORD>(firstError)));
}

}  // namespace vh::os
