/*
 * publish formats each event once as an SSE "data:" block, then copies it into every subscriber's
 * queue. It holds the stream's lock and then each subscriber's lock, always in that order. A
 * reader's next waits only on its own subscriber's lock and condition variable, so a reader never
 * holds the stream's lock.
 */
#include "app/testhost/event_stream.h"

#include <algorithm>

namespace vh::testhost {

std::optional<std::string> EventStream::Subscriber::next(std::chrono::milliseconds wait) {
  std::unique_lock lock(mu_);
  // The predicate guards against spurious wakeups; if the wait ends with the queue still empty,
  // nothing is returned.
  if (!ready_.wait_for(lock, wait, [this] { return !queue_.empty(); })) return std::nullopt;
  std::string message = std::move(queue_.front());
  queue_.pop_front();
  return message;
}

std::shared_ptr<EventStream::Subscriber> EventStream::subscribe() {
  auto subscriber = std::make_shared<Subscriber>();
  std::lock_guard lock(mu_);
  subscribers_.push_back(subscriber);
  return subscriber;
}

void EventStream::unsubscribe(const std::shared_ptr<Subscriber>& subscriber) {
  std::lock_guard lock(mu_);
  std::erase(subscribers_, subscriber);
}

void EventStream::publish(const std::string& name, const json::Value& data) {
  json::Value event = json::Value::object();
  event["event"] = name;
  event["data"] = data;
  std::string message = "data: " + json::write(event, false) + "\n\n";
  std::lock_guard lock(mu_);
  for (const auto& subscriber : subscribers_) {
    std::lock_guard queueLock(subscriber->mu_);
    subscriber->queue_.push_back(message);
    subscriber->ready_.notify_one();
  }
}

}  // namespace vh::testhost
