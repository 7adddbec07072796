/*
 * Reads the docker client's settings from the environment and checks whether an engine answers a
 * ping on a unix socket. engineAnswersAt opens a non-blocking socket and runs connect, send and
 * read against one deadline taken at its start, so the limit bounds the whole exchange. Each step
 * waits in waitFor's poll and gives up once that deadline passes. Reading stops when
 * pingAnswerEnded accepts the bytes so far, and pingAnswerSaysUp judges them.
 */
#include "os/linux/docker/docker_engine.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "os/linux/unique_fd.h"

namespace vh::os {
namespace {

using SteadyClock = std::chrono::steady_clock;

// An unset variable and an empty one both read as empty.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::filesystem::path configFolder() {
  if (std::string folder = environment("DOCKER_CONFIG"); !folder.empty()) return folder;
  std::string home = environment("HOME");
  // With neither DOCKER_CONFIG nor HOME set, the folder is an empty path.
  if (home.empty()) return {};
  return std::filesystem::path(home) / ".docker";
}

// Waits for the socket to be ready for `events` until the deadline; false on timeout or error.
bool waitFor(int fd, short events, SteadyClock::time_point deadline) {
  for (;;) {
    // Rounded up, so 0.3 ms left still polls for 1 ms instead of 0; each retry after EINTR
    // recomputes what is left.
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
  // sun_path must also hold the terminating NUL, so a path of its full length is refused.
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
    // MSG_NOSIGNAL turns a closed peer into an EPIPE failure instead of a SIGPIPE.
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

// The answer's start, read until its status line ended, the connection's end or the deadline.
std::string answerBefore(int fd, SteadyClock::time_point deadline) {
  std::string answer;
  char buffer[256];
  while (!pingAnswerEnded(answer)) {
    ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got > 0) {
      answer.append(buffer, static_cast<size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else if (got < 0 && errno == EAGAIN) {
      // A timeout keeps whatever has arrived, and the caller's check decides what a partial answer
      // means.
      if (!waitFor(fd, POLLIN, deadline)) break;
    } else {
      break;
    }
  }
  return answer;
}

}  // namespace

const LocalEngineForm linuxEngineForm{"unix://", "unix:///var/run/docker.sock"};

DockerClientSettings readDockerClientSettings() {
  return {environment("DOCKER_HOST"), environment("DOCKER_CONTEXT"), configFolder()};
}

bool engineAnswersAt(const std::string& socketPath, std::chrono::milliseconds limit) {
  auto deadline = SteadyClock::now() + limit;
  // UniqueFd closes the socket on every return below.
  UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket) return false;
  if (!connectBefore(socket.get(), socketPath, deadline)) return false;
  if (!sendBefore(socket.get(), enginePingRequest, deadline)) return false;
  return pingAnswerSaysUp(answerBefore(socket.get(), deadline));
}

}  // namespace vh::os
