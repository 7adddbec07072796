/*
 * Fans each published event out to per-subscriber queues. publish formats one Server-Sent Events
 * message, appends it to every registered subscriber's bounded queue and then calls that
 * subscriber's wake callback. The consumer drains its queue with take and checks fellBehind. The
 * stream's lock guards the subscriber list, and each subscriber's own lock guards its queue and
 * flag, so take never waits on the list.
 */
#include "app/page_server/event_stream.h"

#include <algorithm>

namespace vh::page_server {

std::vector<std::string> EventStream::Subscriber::take() {
  std::lock_guard lock(mu_);
  // Moves the queued strings out rather than copying them; the clear then leaves the deque empty
  // for the next batch.
  std::vector<std::string> messages(std::make_move_iterator(queue_.begin()),
                                    std::make_move_iterator(queue_.end()));
  queue_.clear();
  return messages;
}

bool EventStream::Subscriber::fellBehind() {
  std::lock_guard lock(mu_);
  return fellBehind_;
}

std::shared_ptr<EventStream::Subscriber> EventStream::subscribe(std::function<void()> wake) {
  auto subscriber = std::make_shared<Subscriber>();
  subscriber->wake_ = std::move(wake);
  std::lock_guard lock(mu_);
  subscribers_.push_back(subscriber);
  return subscriber;
}

void EventStream::unsubscribe(const std::shared_ptr<Subscriber>& subscriber) {
  std::lock_guard lock(mu_);
  std::erase(subscribers_, subscriber);
}

size_t EventStream::subscriberCount() {
  std::lock_guard lock(mu_);
  return subscribers_.size();
}

void EventStream::publish(const std::string& name, const json::Value& data) {
  json::Value event = json::Value::object();
  event["event"] = name;
  event["data"] = data;
  std::string message = "data: " + json::write(event, false) + "\n\n";
  // Under the stream's lock, so a subscriber that unsubscribed is never woken afterwards.
  std::lock_guard lock(mu_);
  for (const auto& subscriber : subscribers_) {
    {
      std::lock_guard queueLock(subscriber->mu_);
      if (subscriber->queue_.size() < maxWaiting) {
        subscriber->queue_.push_back(message);
      } else {
        // A full queue drops this message, and nothing here resets the flag; e.g. with 4096
        // waiting, the 4097th message is lost and the subscriber counts as behind.
        subscriber->fellBehind_ = true;
      }
    }
    if (subscriber->wake_) subscriber->wake_();
  }
}

}  // namespace vh::page_server
