#include "base/periodic_task.h"

namespace vh {

namespace {
// The clock may be a test clock that real time does not move, so waiting re-reads it in short
// slices instead of sleeping the whole period at once.
constexpr std::chrono::milliseconds waitSlice{50};
}  // namespace

void PeriodicTask::start(Clock& clock, std::chrono::nanoseconds period,
                         std::function<void()> tick) {
  std::lock_guard lock(mu_);
  if (thread_.joinable() || stopped_) return;
  // The first deadline is taken now, not when the thread gets going.
  Clock::time_point first = clock.now() + period;
  thread_ = std::thread(
      [this, &clock, first, period, tick = std::move(tick)] { run(clock, first, period, tick); });
}

void PeriodicTask::stop() {
  std::thread thread;
  {
    std::lock_guard lock(mu_);
    stopped_ = true;
    thread = std::move(thread_);
  }
  wake_.notify_all();
  if (thread.joinable()) thread.join();
}

void PeriodicTask::run(Clock& clock, Clock::time_point next, std::chrono::nanoseconds period,
                       const std::function<void()>& tick) {
  while (waitUntil(clock, next)) {
    tick();
    next += period;
    // A tick that ran past the next deadline is followed by one more at once, never by a burst:
    // when whole periods were missed, the next one comes a full period after now.
    if (Clock::time_point now = clock.now(); next + period <= now) next = now + period;
  }
}

bool PeriodicTask::waitUntil(Clock& clock, Clock::time_point deadline) {
  std::unique_lock lock(mu_);
  while (!stopped_) {
    auto remaining = deadline - clock.now();
    if (remaining <= std::chrono::nanoseconds::zero()) return true;
    wake_.wait_for(lock, std::min<std::chrono::nanoseconds>(remaining, waitSlice));
  }
  return false;
}

}  // namespace vh
