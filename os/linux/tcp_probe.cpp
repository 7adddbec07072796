/*
 * Checks that a TCP address accepts connections within a time limit. tcpConnect splits the host
 * and port and resolves them under one deadline. It then hands each resolved address to
 * connectBefore, which makes a non-blocking connect and polls until the deadline. resolveHost
 * wraps getaddrinfo for stream sockets of any address family.
 */
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "os/host_port.h"
#include "os/linux/health_probes.h"
#include "os/linux/unique_fd.h"

namespace vh::os {
namespace {

using SteadyClock = std::chrono::steady_clock;

// One non-blocking connect, waited for until the deadline. Returns errno's value, 0 on success.
int connectBefore(const addrinfo& address, SteadyClock::time_point deadline) {
  UniqueFd socket(::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                           address.ai_protocol));
  if (!socket) return errno;
  // A non-blocking connect rarely completes at once. EINPROGRESS means the outcome arrives later,
  // when the socket becomes writable.
  if (::connect(socket.get(), address.ai_addr, address.ai_addrlen) == 0) return 0;
  if (errno != EINPROGRESS) return errno;
  for (;;) {
    // Rounding up keeps 0.3 ms that are left as a 1 ms wait rather than an early timeout.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0) return ETIMEDOUT;
    pollfd waiter{socket.get(), POLLOUT, 0};
    int ready = ::poll(&waiter, 1, static_cast<int>(left.count()));
    // After a signal, the remaining time is recomputed, so retries never extend past the deadline.
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return errno;
    if (ready == 0) return ETIMEDOUT;
    int error = 0;
    socklen_t length = sizeof error;
    // Writability only says the attempt ended. SO_ERROR holds its result, 0 when it connected.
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
  // With an empty host, no name is passed, and getaddrinfo then resolves to the loopback address.
  int resolved = getaddrinfo(host.empty() ? nullptr : host.c_str(), port.c_str(), &hints, &found);
  if (resolved != 0)
    return fail(resolved == EAI_SYSTEM ? systemError(errno).message() : gai_strerror(resolved));
  return AddressList(found);
}

Result<void> LinuxHealthProbes::tcpConnect(const std::string& address,
                                           std::chrono::milliseconds limit) {
  auto deadline = SteadyClock::now() + limit;
  auto hostPort = splitHostPort(address);
  if (!hostPort) return failWrap("dial tcp", hostPort.error());

  auto addresses = lookUpBefore(resolve_, *hostPort, address, deadline);
  if (!addresses) return std::unexpected(addresses.error());

  // Every resolved address is tried in turn within the one limit; the first error is reported.
  int firstError = 0;
  for (const addrinfo* a = addresses->get(); a; a = a->ai_next) {
    int error = connectBefore(*a, deadline);
    if (error == 0) return {};
    if (firstError == 0) firstError = error;
    // A timeout has used up the shared deadline, so no later address would get any time.
    if (error == ETIMEDOUT) break;
  }
  if (firstError == ETIMEDOUT) return failf("dial tcp {}: i/o timeout", address);
  return failf("dial tcp {}: connect: {}", address, systemError(firstError).message());
}

}  // namespace vh::os
