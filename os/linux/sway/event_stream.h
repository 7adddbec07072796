#pragma once
// A thread that holds its own connection to sway, subscribed to some of its events, and hands
// each event to a handler as it arrives (no polling). When sway goes away the stream keeps
// trying to connect again, so a restarted compositor is followed; stopping is prompt.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "os/linux/unique_fd.h"

namespace vh::os::sway {

class EventStream {
 public:
  // `events`: the subscribe payload, a JSON list of event names. `onEvent` runs on the stream's
  // thread with the event's type and payload; `onConnected` after every (re)subscription. The
  // constructor returns once the first subscription is made (or failed), so no event right after
  // it goes unseen.
  EventStream(std::string socketPath, std::string events,
              std::function<void(uint32_t type, const std::string& payload)> onEvent,
              std::function<void()> onConnected = {});
  ~EventStream();
  EventStream(const EventStream&) = delete;
  EventStream& operator=(const EventStream&) = delete;

  bool onStreamThread() const { return thread_.get_id() == std::this_thread::get_id(); }

 private:
  void run();
  // Sleeps up to `milliseconds`, or less when told to stop; true when told to stop.
  bool stopRequested(int milliseconds);

  std::string socketPath_;
  std::string events_;
  std::function<void(uint32_t, const std::string&)> onEvent_;
  std::function<void()> onConnected_;
  void firstAttemptDone();

  Pipe wake_;
  std::mutex firstMu_;
  std::condition_variable firstDone_;
  bool firstAttempted_ = false;
  std::thread thread_;
};

}  // namespace vh::os::sway
