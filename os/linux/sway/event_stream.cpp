/*
 * One background thread opens its own IpcConnection, subscribes, and reads events until the
 * connection fails or a stop is signalled, then connects again after a pause. A pipe carries the
 * stop: the destructor writes one byte, and every wait polls the pipe's read end. The constructor
 * blocks until the thread's first connect or subscribe attempt ends, or requestLimit passes.
 */
#include "os/linux/sway/event_stream.h"

#include <poll.h>
#include <unistd.h>

#include "os/linux/sway/ipc_client.h"
#include "os/linux/sway/layout_tree.h"

namespace vh::os::sway {
namespace {

// Milliseconds between connection attempts.
constexpr int reconnectPause = 250;

}  // namespace

EventStream::EventStream(std::string socketPath, std::string events,
                         std::function<void(uint32_t, const std::string&)> onEvent,
                         std::function<void()> onConnected)
    : socketPath_(std::move(socketPath)),
      events_(std::move(events)),
      onEvent_(std::move(onEvent)),
      onConnected_(std::move(onConnected)) {
  // Without a pipe, stopRequested is always true, so run ends at once and its Release guard ends
  // the wait below.
  if (auto pipe = openPipe()) wake_ = std::move(*pipe);
  thread_ = std::thread([this] { run(); });
  std::unique_lock lock(firstMu_);
  firstDone_.wait_for(lock, requestLimit, [&] { return firstAttempted_; });
}

// Only the first call notifies; later calls return early.
void EventStream::firstAttemptDone() {
  {
    std::lock_guard lock(firstMu_);
    if (firstAttempted_) return;
    firstAttempted_ = true;
  }
  firstDone_.notify_all();
}

// Joining from the stream's own thread, as when a handler destroys its owner, would deadlock, so
// that thread is detached instead.
EventStream::~EventStream() {
  if (wake_.writeEnd) {
    char stop = 1;
    (void)!::write(wake_.writeEnd.get(), &stop, 1);
  }
  if (thread_.joinable()) {
    if (onStreamThread())
      thread_.detach();
    else
      thread_.join();
  }
}

bool EventStream::stopRequested(int milliseconds) {
  if (!wake_.readEnd) return true;
  pollfd p{wake_.readEnd.get(), POLLIN, 0};
  return ::poll(&p, 1, milliseconds) > 0;
}

void EventStream::run() {
  // Whatever ends the thread also ends the constructor's wait.
  struct Release {
    EventStream* stream;
    ~Release() { stream->firstAttemptDone(); }
  } release{this};
  while (!stopRequested(0)) {
    auto connection = IpcConnection::open(socketPath_);
    if (!connection) {
      firstAttemptDone();
      if (stopRequested(reconnectPause)) return;
      continue;
    }
    auto subscribed = connection->request(MessageType::subscribe, events_, requestLimit);
    // The reply is wrapped in brackets so the command-outcome reader, which reads a list, can
    // check it.
    bool accepted = subscribed && readCommandOutcome("[" + *subscribed + "]");
    firstAttemptDone();
    if (!accepted) {
      if (stopRequested(reconnectPause)) return;
      continue;
    }
    if (onConnected_) onConnected_();
    while (connection->isOpen()) {
      pollfd p[2] = {{connection->descriptor(), POLLIN, 0}, {wake_.readEnd.get(), POLLIN, 0}};
      // A failed poll retries; a byte on the pipe ends the thread before any further event is
      // read.
      if (::poll(p, 2, -1) < 0) continue;
      if (p[1].revents != 0) return;
      auto event = connection->receive(requestLimit);
      if (!event) break;
      // Only messages with the event bit reach the handler; any other message is dropped.
      if (event->type & eventBit) onEvent_(event->type, event->payload);
    }
    if (stopRequested(reconnectPause)) return;
  }
}

}  // namespace vh::os::sway
