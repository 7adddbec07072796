#pragma once
// A clock whose pauses return at once and move its time forward, so timings of seconds run in
// microseconds and can be asserted exactly.

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "base/clock.h"

namespace vh::testing {

class ManualClock final : public Clock {
 public:
  time_point now() override { return time_point(std::chrono::nanoseconds(now_.load())); }
  void sleepFor(std::chrono::nanoseconds d) override {
    {
      std::lock_guard lock(mu_);
      sleeps_.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(d));
    }
    now_ += d.count();
    std::this_thread::yield();
  }
  void advance(std::chrono::nanoseconds d) { now_ += d.count(); }
  std::vector<std::chrono::milliseconds> sleeps() const {
    std::lock_guard lock(mu_);
    return sleeps_;
  }
  std::chrono::milliseconds elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::nanoseconds(now_.load()));
  }

 private:
  std::atomic<int64_t> now_{0};
  mutable std::mutex mu_;
  std::vector<std::chrono::milliseconds> sleeps_;
};

}  // namespace vh::testing
