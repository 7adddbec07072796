/*
 * Gives dialTcp its POSIX parts: getaddrinfo for resolution, and one non-blocking connect per
 * address bounded by a deadline. tcpConnect passes the resolver into the dialer.
 */
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "os/linux/health/health_probes.h"
#include "os/linux/unique_fd.h"
#include "os/tcp_dial.h"

namespace vh::os {
namespace {

using SteadyClock = std::chrono::steady_clock;

// POSIX sockets for the dial written once above the platforms (os/tcp_dial.h).
struct PosixDialer {
  static constexpr int timedOut = ETIMEDOUT;
  HostResolver resolve;

  // One non-blocking connect, waited for until the deadline. Returns errno's value, 0 on success.
  static int connectBefore(const addrinfo& address, SteadyClock::time_point deadline);
  static std::string errorText(int error) { return systemError(error).message(); }
};

int PosixDialer::connectBefore(const addrinfo& address, SteadyClock::time_point deadline) {
  // Non-blocking so connect returns EINPROGRESS instead of waiting past the deadline; UniqueFd
  // closes the socket on every return.
  UniqueFd socket(::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                           address.ai_protocol));
  if (!socket) return errno;
  if (::connect(socket.get(), address.ai_addr, address.ai_addrlen) == 0) return 0;
  if (errno != EINPROGRESS) return errno;
  for (;;) {
    // Rounding up turns a last fraction such as 0.4 ms into 1 ms, instead of a 0 ms poll that
    // would return at once.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0) return ETIMEDOUT;
    pollfd waiter{socket.get(), POLLOUT, 0};
    int ready = ::poll(&waiter, 1, static_cast<int>(left.count()));
    // An interrupted poll retries with the time left computed afresh.
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return errno;
    if (ready == 0) return ETIMEDOUT;
    int error = 0;
    socklen_t length = sizeof error;
    // Writability only says the connect finished; SO_ERROR holds its result, 0 on success or a
    // code such as ECONNREFUSED.
    if (getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
  }
}

}  // namespace

Result<AddressList> resolveHost(const std::string& host, const std::string& port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // A null host makes getaddrinfo return loopback addresses.
  int resolved = getaddrinfo(host.empty() ? nullptr : host.c_str(), port.c_str(), &hints, &found);
  if (resolved != 0)
    return fail(resolved == EAI_SYSTEM ? systemError(errno).message() : gai_strerror(resolved));
  return AddressList(found);
}

Result<void> LinuxHealthProbes::tcpConnect(const std::string& address,
                                           std::chrono::milliseconds limit) {
  return dialTcp(PosixDialer{resolve_}, address, limit);
}

}  // namespace vh::os
