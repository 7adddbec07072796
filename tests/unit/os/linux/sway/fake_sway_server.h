#pragma once
// A stand-in for sway's IPC socket in a temporary folder: each request a client sends is handed
// to the test's answer function, whose bytes (a framed reply, nonsense, or nothing at all) go
// back as they are. Serves each client on a thread of its own, until destroyed.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "os/linux/sway/ipc_message.h"

namespace vh::os::sway::testing {

class FakeSwayServer {
 public:
  using Answer = std::function<std::optional<std::string>(MessageType, const std::string&)>;

  explicit FakeSwayServer(Answer answer) : answer_(std::move(answer)) {
    char pattern[] = "/tmp/vh-fake-sway-XXXXXX";
    folder_ = mkdtemp(pattern);
    path_ = folder_ + "/sway-ipc.sock";
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    thread_ = std::thread([this] { serve(); });
  }
  ~FakeSwayServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    {
      std::lock_guard lock(mu_);
      for (int client : clients_) ::shutdown(client, SHUT_RDWR);
    }
    for (auto& t : clientThreads_) t.join();
    for (int client : clients_) ::close(client);
    ::close(listener_);
    std::filesystem::remove_all(folder_);
  }

  const std::string& path() const { return path_; }

  // A well-formed reply of the request's type.
  static std::string reply(MessageType type, std::string_view payload) {
    return encodeMessage(type, payload);
  }

 private:
  void serve() {
    while (!stopping_) {
      int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      std::lock_guard lock(mu_);
      clients_.push_back(client);
      clientThreads_.emplace_back([this, client] { answer(client); });
    }
  }
  void answer(int client) {
    while (!stopping_) {
      char header[headerSize];
      if (!readAll(client, header, sizeof header)) return;
      auto decoded = decodeHeader(std::string_view(header, sizeof header));
      if (!decoded) return;
      std::string payload(decoded->length, '\0');
      if (!readAll(client, payload.data(), payload.size())) return;
      auto bytes = answer_(static_cast<MessageType>(decoded->type), payload);
      if (bytes) (void)!::send(client, bytes->data(), bytes->size(), MSG_NOSIGNAL);
    }
  }
  static bool readAll(int fd, char* into, size_t size) {
    size_t got = 0;
    while (got < size) {
      ssize_t n = ::read(fd, into + got, size - got);
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    return true;
  }

  Answer answer_;
  std::string folder_, path_;
  int listener_ = -1;
  std::mutex mu_;
  std::vector<int> clients_;
  std::vector<std::thread> clientThreads_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace vh::os::sway::testing
