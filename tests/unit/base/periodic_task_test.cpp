#include "base/periodic_task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/fakes/fake_clock.h"

namespace vh {
namespace {

using namespace std::chrono_literals;

// Waits (in real time, bounded) for the task thread to catch up with the clock.
bool eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 400; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return condition();
}

TEST(PeriodicTaskTest, ALongTickIsFollowedByOneAtOnceAndMissedPeriodsAreSkipped) {
  // Each tick moves the clock on by the time it "takes": the first less than a period past its
  // next deadline, the second several periods.
  testing::ManualClock clock;
  std::vector<std::chrono::milliseconds> ticks;
  std::mutex mu;
  const std::vector<std::chrono::milliseconds> durations = {4500ms, 0ms, 10000ms, 0ms, 0ms};
  std::atomic<size_t> count{0};
  PeriodicTask task;
  task.start(clock, 3s, [&] {
    size_t n = count.load();
    {
      std::lock_guard lock(mu);
      ticks.push_back(clock.elapsed());
    }
    if (n < durations.size()) clock.advance(durations[n]);
    count = n + 1;
  });
  clock.advance(3s);
  // The 3 s tick runs to 7.5 s, past the 6 s deadline, so the next runs at once.
  ASSERT_TRUE(eventually([&] { return count == 2; }));
  // The 9 s tick runs to 19 s, missing 12, 15 and 18 s: the next comes a period later, at 22 s.
  clock.advance(1500ms);
  ASSERT_TRUE(eventually([&] { return count == 3; }));
  clock.advance(2999ms);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(count, 3u);
  clock.advance(1ms);
  ASSERT_TRUE(eventually([&] { return count == 4; }));
  task.stop();
  std::lock_guard lock(mu);
  EXPECT_EQ(ticks, (std::vector<std::chrono::milliseconds>{3000ms, 7500ms, 9000ms, 22000ms}));
}

// A clock that follows real time and counts how often it is read.
class CountingClock final : public Clock {
 public:
  time_point now() override {
    ++reads;
    return system_.now();
  }
  void sleepFor(std::chrono::nanoseconds d) override { system_.sleepFor(d); }
  std::chrono::nanoseconds longestRealWait() const override { return system_.longestRealWait(); }
  std::atomic<int> reads{0};

 private:
  SystemClock system_;
};

TEST(PeriodicTaskTest, OnTheSystemClockTheTaskSleepsUntilItsDeadline) {
  // An idle program must not wake between ticks: reading the clock in slices would read it about
  // ten times per 500 ms period; sleeping until the deadline reads it about three times a tick.
  CountingClock clock;
  std::atomic<int> ticks{0};
  PeriodicTask task;
  task.start(clock, 500ms, [&] { ++ticks; });
  // Two ticks, however slow the machine (bounded: a task that never ticks fails below).
  for (int i = 0; i < 200 && ticks < 2; ++i) std::this_thread::sleep_for(50ms);
  task.stop();
  ASSERT_GE(ticks, 2);
  EXPECT_LE(clock.reads, 3 * ticks + 3);
}

TEST(PeriodicTaskTest, ATickAskedForSoonRunsAtOnceAndTheNextComesAPeriodAfterIt) {
  testing::ManualClock clock;
  std::vector<std::chrono::milliseconds> ticks;
  std::mutex mu;
  std::atomic<size_t> count{0};
  PeriodicTask task;
  task.runSoon();  // before the start: nothing is owed
  task.start(clock, 3s, [&] {
    {
      std::lock_guard lock(mu);
      ticks.push_back(clock.elapsed());
    }
    ++count;
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(count, 0u);
  clock.advance(1s);
  task.runSoon();
  ASSERT_TRUE(eventually([&] { return count == 1; }));
  // The period counts again from the early tick: nothing at the old 3 s deadline.
  clock.advance(2s);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(count, 1u);
  clock.advance(1s);
  ASSERT_TRUE(eventually([&] { return count == 2; }));
  task.stop();
  task.runSoon();  // after the stop: no tick
  std::lock_guard lock(mu);
  EXPECT_EQ(ticks, (std::vector<std::chrono::milliseconds>{1000ms, 4000ms}));
}

}  // namespace
}  // namespace vh
