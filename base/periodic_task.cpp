#include "base/periodic_task.h"

namespace vh {

void PeriodicTask::start(Clock& clock, std::chrono::nanoseconds period,
                         std::function<void()> tick) {
  std::lock_guard lock(mu_);
  if (thread_.joinable() || stopped_) return;
  // The first deadline is taken now, not when the thread gets going.
  Clock::time_point first = clock.now() + period;
  thread_ = std::thread(
      [this, &clock, first, period, tick = std::move(tick)] { run(clock, first, period, tick); });
}

void PeriodicTask::runSoon() {
  {
    std::lock_guard lock(mu_);
    if (!thread_.joinable() || stopped_) return;
    soon_ = true;
  }
  wake_.notify_all();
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
    // A tick asked for early starts the period over from itself.
    if (wokeEarlyAt_) next = *wokeEarlyAt_;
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
    wokeEarlyAt_.reset();
    if (remaining <= std::chrono::nanoseconds::zero()) return true;
    if (soon_) {
      soon_ = false;
      wokeEarlyAt_ = deadline - remaining;
      return true;
    }
    // An idle program should not wake: on the system clock this sleeps the whole remainder.
    wake_.wait_for(lock, std::min(remaining, clock.longestRealWait()));
  }
  return false;
}

}  // namespace vh
