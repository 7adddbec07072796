#pragma once
// Fans events out to every connected Server-Sent Events client. Each client has its own queue,
// so a slow client never holds up the host; a client that falls too far behind is dropped
// rather than allowed to hold an unbounded backlog.
//
// publish, subscribe and unsubscribe may be called from any thread. A subscriber's wake
// callback is called, with no lock of the subscriber held, after a message was queued for it.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/json.h"

namespace vh::page_server {

class EventStream {
 public:
  class Subscriber {
   public:
    // The messages ("data: {...}\n\n") queued since the last take, oldest first.
    std::vector<std::string> take();
    // True once more messages were waiting than a client is allowed to owe.
    bool fellBehind();

   private:
    friend class EventStream;
    std::mutex mu_;
    std::deque<std::string> queue_;
    bool fellBehind_ = false;
    std::function<void()> wake_;
  };

  // Messages a subscriber may have waiting before it counts as gone.
  static constexpr size_t maxWaiting = 4096;

  std::shared_ptr<Subscriber> subscribe(std::function<void()> wake);
  void unsubscribe(const std::shared_ptr<Subscriber>& subscriber);
  // Sends {"event": name, "data": data} to every subscriber.
  void publish(const std::string& name, const json::Value& data);
  size_t subscriberCount();

 private:
  std::mutex mu_;
  std::vector<std::shared_ptr<Subscriber>> subscribers_;
};

}  // namespace vh::page_server
