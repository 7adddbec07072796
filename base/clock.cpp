/*
 * Real time comes from the monotonic steady clock, and sleeping blocks the calling thread.
 */
#include "base/clock.h"

#include <thread>

namespace vh {

Clock::time_point SystemClock::now() {
  return std::chrono::steady_clock::now();
}
void SystemClock::sleepFor(std::chrono::nanoseconds duration) {
  std::this_thread::sleep_for(duration);
}

}  // namespace vh
