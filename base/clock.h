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
};

class SystemClock final : public Clock {
 public:
  time_point now() override;
  void sleepFor(std::chrono::nanoseconds duration) override;
};

}  // namespace vh
