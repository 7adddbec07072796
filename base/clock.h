#pragma once
// Every pause and deadline goes through a Clock so that tests can run the engine's timings
// without waiting.

#include <chrono>

namespace vh {

class Clock {
 public:
  using time_point = std::chrono::steady_clock::time_point;
  virtual ~Clock() = default;
  virtual time_point now() = 0;
  virtual void sleepFor(std::chrono::nanoseconds duration) = 0;
  // How long a wait on real time may last before it reads this clock again: a clock that real
  // time does not move (a test's) is read in short slices; the system clock needs none.
  virtual std::chrono::nanoseconds longestRealWait() const { return std::chrono::milliseconds(50); }
};

class SystemClock final : public Clock {
 public:
  time_point now() override;
  void sleepFor(std::chrono::nanoseconds duration) override;
  std::chrono::nanoseconds longestRealWait() const override {
    return std::chrono::nanoseconds::max();
  }
};

}  // namespace vh
