#pragma once
// One connection to sway's IPC socket. Every wait on the socket is bounded, so a compositor
// that stops answering costs a step its limit and no more; a connection that failed once is
// closed and answers every later call with an error.

#include <chrono>
#include <string>
#include <string_view>

#include "base/error.h"
#include "os/linux/sway/ipc_message.h"
#include "os/linux/unique_fd.h"

namespace vh::os::sway {

struct IpcReply {
  uint32_t type = 0;
  std::string payload;
};

class IpcConnection {
 public:
  // Connects to the socket at `path`; an error naming sway when nothing answers there.
  static Result<IpcConnection> open(const std::string& path);

  bool isOpen() const { return static_cast<bool>(fd_); }
  int descriptor() const { return fd_.get(); }

  Result<void> send(MessageType type, std::string_view payload, std::chrono::milliseconds limit);
  // The next message on the socket, reply or event.
  Result<IpcReply> receive(std::chrono::milliseconds limit);
  // Sends and waits for the reply of the same type; events that arrive meanwhile are dropped
  // (a connection used for requests subscribes to none).
  Result<std::string> request(MessageType type, std::string_view payload,
                              std::chrono::milliseconds limit);

 private:
  explicit IpcConnection(UniqueFd fd) : fd_(std::move(fd)) {}
  Result<void> readExactly(char* into, size_t size, std::chrono::steady_clock::time_point deadline);
  Error fail(const std::string& what);

  UniqueFd fd_;
};

}  // namespace vh::os::sway
