#pragma once
// Fans events out to every connected Server-Sent Events client. Each client has its own queue,
// so a slow client never holds up the host.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace vh::testhost {

class EventStream {
 public:
  class Subscriber {
   public:
    // The next message ("data: {...}\n\n"), or nothing when none came within the wait.
    std::optional<std::string> next(std::chrono::milliseconds wait);

   private:
    friend class EventStream;
    std::mutex mu_;
    std::condition_variable ready_;
    std::deque<std::string> queue_;
  };

  std::shared_ptr<Subscriber> subscribe();
  void unsubscribe(const std::shared_ptr<Subscriber>& subscriber);
  // Sends {"event": name, "data": data} to every subscriber.
  void publish(const std::string& name, const json::Value& data);

 private:
  std::mutex mu_;
  std::vector<std::shared_ptr<Subscriber>> subscribers_;
};

}  // namespace vh::testhost
