#include "base/debounced_task.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "tests/fakes/fake_clock.h"

namespace vh {
namespace {

using namespace std::chrono_literals;

class DebouncedTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    task.start(clock, 1500ms, [this] {
      std::lock_guard lock(mu);
      runs.push_back(clock.elapsed());
    });
  }
  size_t runCount() {
    std::lock_guard lock(mu);
    return runs.size();
  }
  // Lets the task's thread catch up with the clock (in real time, bounded).
  size_t runsAfterCatchingUp(size_t expected) {
    for (int i = 0; i < 200 && runCount() < expected; ++i) std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(30ms);  // and no further run comes
    return runCount();
  }

  testing::ManualClock clock;
  std::mutex mu;
  std::vector<std::chrono::milliseconds> runs;  // guarded by mu
  DebouncedTask task;
};

TEST_F(DebouncedTaskTest, ABurstOfNoticesRunsOnceWhenItHasBeenQuietLongEnough) {
  task.notice();
  clock.advance(1000ms);
  task.notice();  // the wait starts over
  clock.advance(1000ms);
  task.notice();
  clock.advance(1499ms);
  EXPECT_EQ(runsAfterCatchingUp(0), 0u);
  clock.advance(1ms);
  ASSERT_EQ(runsAfterCatchingUp(1), 1u);
  {
    std::lock_guard lock(mu);
    EXPECT_EQ(runs.front(), 3500ms);
  }
  // Time alone brings no further run; the next burst does.
  clock.advance(10s);
  EXPECT_EQ(runsAfterCatchingUp(1), 1u);
  task.notice();
  clock.advance(1500ms);
  EXPECT_EQ(runsAfterCatchingUp(2), 2u);
}

TEST_F(DebouncedTaskTest, NoticesAfterTheStopAreIgnoredAndAPendingBurstNeverRuns) {
  task.notice();
  task.stop();
  clock.advance(5s);
  task.notice();
  EXPECT_EQ(runsAfterCatchingUp(0), 0u);
}

}  // namespace
}  // namespace vh
