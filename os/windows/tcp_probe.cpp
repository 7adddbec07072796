/*
 * Resolves host names and dials TCP with Winsock, plugging WinsockDialer into the dial shared by
 * all platforms in os/tcp_dial.h. Winsock is started once per process before either entry point
 * uses it. Each connect attempt opens its own non-blocking socket and waits with select until the
 * deadline for a finished or failed connect. SocketCloser closes the socket on every return path.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>

#include "os/tcp_dial.h"
#include "os/windows/error_text.h"
#include "os/windows/health_probes.h"
#include "os/windows/wide_text.h"

namespace vh::os {
namespace {

using SteadyClock = std::chrono::steady_clock;

// call_once makes concurrent first callers run WSAStartup a single time; later calls return at
// once.
void startWinsockOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  });
}

// Closes the attempt's socket when its scope ends, whichever return is taken; an invalid socket is
// left alone.
struct SocketCloser {
  SOCKET socket;
  ~SocketCloser() {
    if (socket != INVALID_SOCKET) closesocket(socket);
  }
};

// Winsock for the dial written once above the platforms (os/tcp_dial.h).
struct WinsockDialer {
  static constexpr int timedOut = WSAETIMEDOUT;
  // The resolver that WindowsHealthProbes passes in as its resolve_ member.
  HostResolver resolve;

  // One non-blocking connect, waited for until the deadline. Returns the Winsock error, 0 on
  // success.
  static int connectBefore(const ADDRINFOW& address, SteadyClock::time_point deadline);
  static std::string errorText(int error) { return windowsErrorText(static_cast<DWORD>(error)); }
};

// select() rather than WSAPoll: WSAPoll misses failed connects on older Windows 10.
int WinsockDialer::connectBefore(const ADDRINFOW& address, SteadyClock::time_point deadline) {
  SocketCloser s{::socket(address.ai_family, address.ai_socktype, address.ai_protocol)};
  if (s.socket == INVALID_SOCKET) return WSAGetLastError();
  u_long nonBlocking = 1;
  // In non-blocking mode connect returns at once, so the wait is bounded by select and the
  // deadline instead.
  if (ioctlsocket(s.socket, FIONBIO, &nonBlocking) != 0) return WSAGetLastError();
  if (::connect(s.socket, address.ai_addr, static_cast<int>(address.ai_addrlen)) == 0) return 0;
  // WSAEWOULDBLOCK means the connect is under way; any other error ends the attempt.
  if (int error = WSAGetLastError(); error != WSAEWOULDBLOCK) return error;
  // Rounded up, so 1500 ns left becomes 2 µs and a remaining fraction is never waited as zero.
  auto left = std::chrono::ceil<std::chrono::microseconds>(deadline - SteadyClock::now());
  if (left.count() <= 0) return WSAETIMEDOUT;
  // For example, 2500000 µs splits into 2 s and 500000 µs.
  timeval wait{static_cast<long>(left.count() / 1000000),
               static_cast<long>(left.count() % 1000000)};
  fd_set writable, failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(s.socket, &writable);
  FD_SET(s.socket, &failed);
  // Winsock ignores the first argument. A connect that finished shows in the write set, and one
  // that failed shows in the except set.
  int ready = ::select(0, nullptr, &writable, &failed, &wait);
  if (ready == SOCKET_ERROR) return WSAGetLastError();
  if (ready == 0) return WSAETIMEDOUT;
  // SO_ERROR holds the connect's own outcome, 0 when it succeeded.
  int error = 0, length = sizeof error;
  if (getsockopt(s.socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0)
    return WSAGetLastError();
  return error;
}

}  // namespace

void AddressListDeleter::operator()(addrinfoW* list) const {
  FreeAddrInfoW(list);
}

Result<AddressList> resolveHost(const std::string& host, const std::string& port) {
  startWinsockOnce();
  ADDRINFOW hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  ADDRINFOW* found = nullptr;
  std::wstring wideHost = toWide(host), widePort = toWide(port);
  // An empty host is passed as null, which without AI_PASSIVE resolves to the loopback addresses.
  int resolved =
      GetAddrInfoW(wideHost.empty() ? nullptr : wideHost.c_str(), widePort.c_str(), &hints, &found);
  // GetAddrInfoW returns its error code directly, and that code's text becomes the failure.
  if (resolved != 0) return fail(windowsErrorText(static_cast<DWORD>(resolved)));
  // AddressList owns the list from here on and frees it through AddressListDeleter.
  return AddressList(found);
}

Result<void> WindowsHealthProbes::tcpConnect(const std::string& address,
                                             std::chrono::milliseconds limit) {
  startWinsockOnce();
  return dialTcp(WinsockDialer{resolve_}, address, limit);
}

}  // namespace vh::os
