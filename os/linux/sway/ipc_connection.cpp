/*
 * Speaks the i3 IPC framing over a Unix stream socket: send writes an encoded message, receive
 * reads a fixed-size header and then exactly the payload length it announces, and request pairs
 * the two while skipping events that arrive in between. Each call's waits share one deadline on
 * the steady clock, and poll runs before each read or write. Any failure after connecting closes
 * the descriptor, so isOpen turns false and IpcClient opens a new connection at its next request.
 */
#include "os/linux/sway/ipc_connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace vh::os::sway {
namespace {

using Clock = std::chrono::steady_clock;

// Waits until the descriptor is ready for `events` or the deadline passes.
Result<void> awaitReady(int fd, short events, Clock::time_point deadline) {
  // The poll timeout is the remaining whole milliseconds plus one, so 1.7 ms left waits 2 ms
  // rather than returning just short of the deadline; under 1 ms left counts as expired.
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::unexpected(Error("no answer within the limit"));
    pollfd p{fd, events, 0};
    int n = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::unexpected(systemError(errno));
    // A poll timeout goes back to the deadline check, which then reports no answer.
    if (n == 0) continue;
    // Readiness without the requested events, such as a hang-up or error alone, counts as a closed
    // socket.
    if ((p.revents & events) != 0) return {};
    return std::unexpected(Error("the IPC socket closed"));
  }
}

}  // namespace

Result<IpcConnection> IpcConnection::open(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must leave room in sun_path for the terminating zero, which the zeroed address
  // supplies.
  if (path.empty() || path.size() >= sizeof address.sun_path)
    return std::unexpected(Error(fmt::format("sway: no usable IPC socket path \"{}\"", path)));
  std::memcpy(address.sun_path, path.data(), path.size());
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return std::unexpected(Error::wrap("sway: cannot open a socket", systemError(errno)));
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return std::unexpected(
        Error::wrap(fmt::format("sway: cannot reach the IPC socket {}", path), systemError(errno)));
  return IpcConnection(std::move(fd));
}

// Closing the descriptor makes every later send or receive on this connection fail at once.
Error IpcConnection::fail(const std::string& what) {
  fd_.reset();
  return Error("sway: " + what);
}

Result<void> IpcConnection::send(MessageType type, std::string_view payload,
                                 std::chrono::milliseconds limit) {
  if (!fd_) return std::unexpected(Error("sway: the IPC connection is closed"));
  std::string message = encodeMessage(type, payload);
  auto deadline = Clock::now() + limit;
  size_t sent = 0;
  while (sent < message.size()) {
    if (auto ready = awaitReady(fd_.get(), POLLOUT, deadline); !ready)
      return std::unexpected(fail(ready.error().message()));
    // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE signal.
    ssize_t n = ::send(fd_.get(), message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return std::unexpected(fail(systemError(errno).message()));
    sent += static_cast<size_t>(n);
  }
  return {};
}

Result<void> IpcConnection::readExactly(char* into, size_t size, Clock::time_point deadline) {
  size_t got = 0;
  while (got < size) {
    if (auto ready = awaitReady(fd_.get(), POLLIN, deadline); !ready)
      return std::unexpected(fail(ready.error().message()));
    // MSG_DONTWAIT keeps recv from blocking past the deadline when poll's readiness proves
    // spurious; EAGAIN then waits again.
    ssize_t n = ::recv(fd_.get(), into + got, size - got, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return std::unexpected(fail(systemError(errno).message()));
    if (n == 0) return std::unexpected(fail("the IPC socket closed"));
    got += static_cast<size_t>(n);
  }
  return {};
}

Result<IpcReply> IpcConnection::receive(std::chrono::milliseconds limit) {
  if (!fd_) return std::unexpected(Error("sway: the IPC connection is closed"));
  auto deadline = Clock::now() + limit;
  char header[headerSize];
  if (auto r = readExactly(header, sizeof header, deadline); !r) return std::unexpected(r.error());
  auto decoded = decodeHeader(std::string_view(header, sizeof header));
  // After an unreadable header the stream's position is unknown, so the connection is closed.
  if (!decoded) {
    fd_.reset();
    return std::unexpected(decoded.error());
  }
  // The payload buffer is sized from the header's length, then filled by readExactly.
  IpcReply reply{decoded->type, std::string(decoded->length, '\0')};
  if (auto r = readExactly(reply.payload.data(), reply.payload.size(), deadline); !r)
    return std::unexpected(r.error());
  return reply;
}

Result<std::string> IpcConnection::request(MessageType type, std::string_view payload,
                                           std::chrono::milliseconds limit) {
  auto deadline = Clock::now() + limit;
  if (auto sent = send(type, payload, limit); !sent) return std::unexpected(sent.error());
  // A subscribed connection can deliver events before the reply; each receive gets at least 1 ms,
  // so a reply already waiting is still read once the deadline has passed.
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    auto reply = receive(std::max(left, std::chrono::milliseconds(1)));
    if (!reply) return std::unexpected(reply.error());
    if (reply->type == static_cast<uint32_t>(type)) return std::move(reply->payload);
    // A non-event reply of another type means replies are out of step, so the connection is
    // closed.
    if ((reply->type & eventBit) == 0)
      return std::unexpected(fail(fmt::format("answered message type {} with type {}",
                                              static_cast<uint32_t>(type), reply->type)));
  }
}

}  // namespace vh::os::sway
