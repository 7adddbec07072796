#pragma once
// A background task that runs a callback every period, measured on the injected clock, until
// it is stopped. Stopping returns promptly even in the middle of a period.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "base/clock.h"

namespace vh {

class PeriodicTask {
 public:
  PeriodicTask() = default;
  PeriodicTask(const PeriodicTask&) = delete;
  PeriodicTask& operator=(const PeriodicTask&) = delete;
  ~PeriodicTask() { stop(); }

  // The first run comes one period after the start. Starting twice does nothing.
  void start(Clock& clock, std::chrono::nanoseconds period, std::function<void()> tick);
  // Runs the next tick now instead of at its deadline (after the running one, if any); the
  // period counts again from that tick. Does nothing before the start or after the stop.
  void runSoon();
  // Waits for a running tick to finish; no tick starts afterwards.
  void stop();

 private:
  void run(Clock& clock, Clock::time_point first, std::chrono::nanoseconds period,
           const std::function<void()>& tick);
  // Waits until the clock reaches the deadline; false when stopped first.
  bool waitUntil(Clock& clock, Clock::time_point deadline);

  std::mutex mu_;
  std::condition_variable wake_;
  bool stopped_ = false;
  bool soon_ = false;
  // When the last wait ended early for runSoon: the time it woke.
  std::optional<Clock::time_point> wokeEarlyAt_;
  std::thread thread_;
};

}  // namespace vh
