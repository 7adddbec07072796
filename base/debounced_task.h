#pragma once
// A background task that acts once a burst of notices has settled: its callback runs when
// `quiet` has passed on the injected clock since the last notice, once per burst. A notice
// during the wait starts the wait over. Stopping returns promptly even in the middle of a wait.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "base/clock.h"

namespace vh {

class DebouncedTask {
 public:
  DebouncedTask() = default;
  DebouncedTask(const DebouncedTask&) = delete;
  DebouncedTask& operator=(const DebouncedTask&) = delete;
  ~DebouncedTask() { stop(); }

  // Starting twice, or after the stop, does nothing.
  void start(Clock& clock, std::chrono::nanoseconds quiet, std::function<void()> settled);
  // May be called from any thread; does nothing before the start or after the stop.
  void notice();
  // Waits for a running callback to finish; none starts afterwards.
  void stop();

 private:
  void run(std::chrono::nanoseconds quiet, const std::function<void()>& settled);

  std::mutex mu_;
  std::condition_variable wake_;
  Clock* clock_ = nullptr;
  bool stopped_ = false;
  // The last notice of a burst not acted on yet.
  std::optional<Clock::time_point> lastNotice_;
  std::thread thread_;
};

}  // namespace vh
