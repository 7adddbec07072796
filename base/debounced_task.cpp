/*
 * A single worker thread waits under mu_ until lastNotice_ has gone quiet. stop takes the thread
 * out under the lock and joins it outside the lock, so the worker can still take the lock and see
 * stopped_.
 */
#include "base/debounced_task.h"

#include <algorithm>

namespace vh {

void DebouncedTask::start(Clock& clock, std::chrono::nanoseconds quiet,
                          std::function<void()> settled) {
  std::lock_guard lock(mu_);
  if (thread_.joinable() || stopped_) return;
  clock_ = &clock;
  thread_ = std::thread([this, quiet, settled = std::move(settled)] { run(quiet, settled); });
}

void DebouncedTask::notice() {
  {
    std::lock_guard lock(mu_);
    if (!thread_.joinable() || stopped_) return;
    lastNotice_ = clock_->now();
  }
  wake_.notify_all();
}

void DebouncedTask::stop() {
  std::thread thread;
  {
    std::lock_guard lock(mu_);
    stopped_ = true;
    thread = std::move(thread_);
  }
  wake_.notify_all();
  if (thread.joinable()) thread.join();
}

void DebouncedTask::run(std::chrono::nanoseconds quiet, const std::function<void()>& settled) {
  std::unique_lock lock(mu_);
  while (!stopped_) {
    if (!lastNotice_) {
      // Nothing to wait for: asleep until a notice, whatever the clock.
      wake_.wait(lock);
      continue;
    }
    // For example, a notice at 10s with a quiet period of 2s, read at 11s, leaves 1s. A later
    // notice pushes the deadline back.
    auto remaining = *lastNotice_ + quiet - clock_->now();
    if (remaining <= std::chrono::nanoseconds::zero()) {
      lastNotice_.reset();
      // The lock is released around the callback so that notice and stop are not blocked by it.
      lock.unlock();
      settled();
      lock.lock();
      continue;
    }
    // The wait is capped by longestRealWait because a test clock moves without any notify.
    wake_.wait_for(lock, std::min(remaining, clock_->longestRealWait()));
  }
}

}  // namespace vh
