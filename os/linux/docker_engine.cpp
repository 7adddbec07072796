/*
 * Decides which unix socket the docker client would use and pings the engine there.
 * readDockerClientSettings gathers DOCKER_HOST, DOCKER_CONTEXT and config.json. localEngineSocket
 * turns them into a socket path, or nothing whenever only the docker program could resolve the
 * endpoint. engineAnswersAt then connects, sends an HTTP/1.0 ping and reads the status line, with
 * connect, send and read all bounded by one deadline taken at its start.
 */
#include "os/linux/docker_engine.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/files.h"
#include "base/json.h"
#include "os/linux/unique_fd.h"

namespace vh::os {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::string_view defaultSocket = "/var/run/docker.sock";
constexpr std::string_view unixScheme = "unix://";
// A minimal request with a Host header; only the status line of the answer is ever read.
constexpr std::string_view pingRequest = "GET /_ping HTTP/1.0\r\nHost: docker\r\n\r\n";

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::filesystem::path configFolder() {
  if (std::string folder = environment("DOCKER_CONFIG"); !folder.empty()) return folder;
  return std::filesystem::path(environment("HOME")) / ".docker";
}

// Waits for the socket to be ready for `events` until the deadline; false on timeout or error.
bool waitFor(int fd, short events, SteadyClock::time_point deadline) {
  for (;;) {
    // Rounded up, so a sub-millisecond remainder still polls instead of returning at once; EINTR
    // restarts with the time left recomputed.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0) return false;
    pollfd waiter{fd, events, 0};
    int ready = ::poll(&waiter, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 && (waiter.revents & events);
  }
}

bool connectBefore(int fd, const std::string& path, SteadyClock::time_point deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Room must remain for the terminating NUL copied with the path.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
  // A listener whose queue is full makes a non-blocking connect wait like a TCP one.
  if (errno != EINPROGRESS && errno != EAGAIN) return false;
  if (!waitFor(fd, POLLOUT, deadline)) return false;
  int error = 0;
  socklen_t length = sizeof error;
  return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool sendBefore(int fd, std::string_view bytes, SteadyClock::time_point deadline) {
  while (!bytes.empty()) {
    ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      bytes.remove_prefix(static_cast<size_t>(sent));
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else if (sent < 0 && errno == EAGAIN) {
      if (!waitFor(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// The status line of the answer, read until its end, the connection's end or the deadline.
std::string statusLineBefore(int fd, SteadyClock::time_point deadline) {
  std::string answer;
  char buffer[256];
  // Stops at the first CRLF, or once 1024 bytes have come without one, which bounds the buffer to
  // about 1 KiB plus one read.
  while (answer.find("\r\n") == std::string::npos && answer.size() < 1024) {
    ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got > 0) {
      answer.append(buffer, static_cast<size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else if (got < 0 && errno == EAGAIN) {
      if (!waitFor(fd, POLLIN, deadline)) break;
    } else {
      break;
    }
  }
  // Without a CRLF the whole of what arrived is returned, so a truncated line still passes the 200
  // check if its start matches.
  return answer.substr(0, answer.find("\r\n"));
}

}  // namespace

DockerClientSettings readDockerClientSettings() {
  DockerClientSettings settings{environment("DOCKER_HOST"), environment("DOCKER_CONTEXT"),
                                std::nullopt, false};
  std::error_code ec;
  auto config = configFolder() / "config.json";
  // A config.json that is plainly absent leaves configText empty. When its existence cannot be
  // checked, the read is tried anyway, and a failed read marks the config unreadable.
  if (!std::filesystem::exists(config, ec) && !ec) return settings;
  if (auto text = readWholeFile(config)) {
    settings.configText = std::move(*text);
  } else {
    settings.configUnreadable = true;
  }
  return settings;
}

std::optional<std::string> localEngineSocket(const DockerClientSettings& settings) {
  // Another context, or a configuration only the docker program can make sense of.
  if (!settings.context.empty() && settings.context != "default") return std::nullopt;
  if (settings.configUnreadable) return std::nullopt;
  if (!settings.host.empty()) {
    if (!settings.host.starts_with(unixScheme)) return std::nullopt;
    std::string path = settings.host.substr(unixScheme.size());
    if (path.empty()) return std::nullopt;
    return path;
  }
  if (settings.configText) {
    auto config = json::parseFirst(*settings.configText);
    // An unparsable config, or one whose root is not an object, leaves the choice to the docker
    // program.
    if (!config || !config->is_object()) return std::nullopt;
    auto current = config->find("currentContext");
    // A null or missing currentContext counts as the default; a non-string one gives nothing.
    if (current != config->end() && !current->is_null()) {
      if (!current->is_string()) return std::nullopt;
      std::string name = current->get<std::string>();
      if (!name.empty() && name != "default") return std::nullopt;
    }
  }
  // Reached with DOCKER_HOST unset and the default context in effect: the well-known socket.
  return std::string(defaultSocket);
}

bool engineAnswersAt(const std::string& socketPath, std::chrono::milliseconds limit) {
  auto deadline = SteadyClock::now() + limit;
  UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket) return false;
  if (!connectBefore(socket.get(), socketPath, deadline)) return false;
  if (!sendBefore(socket.get(), pingRequest, deadline)) return false;
  std::string status = statusLineBefore(socket.get(), deadline);
  // "HTTP/1.1 200 OK": the engine is up and serving.
  return (status.starts_with("HTTP/1.0 200") || status.starts_with("HTTP/1.1 200"));
}

}  // namespace vh::os
