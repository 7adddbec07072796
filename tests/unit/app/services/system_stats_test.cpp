/*
 * Tests StatsSampler, which builds SystemStats from a probe's memory, CPU time and network
 * readings. Readings listed on the probe are used in order, and the clock moves only when
 * advanced. The sampler keeps the last CPU reading and network counters between calls, so each
 * test's order of calls and advances decides the numbers.
 */
#include <gtest/gtest.h>

#include "app/services/system_stats.h"
#include "tests/fakes/fake_services.h"
#include "tests/unit/support/test_log.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using os::InterfaceStats;
using os::SystemTimes;

class SystemStatsTest : public ::testing::Test {
 protected:
  testing::FakeProbe probe;
  testing::ManualClock clock;
  testing::LogCollector log;
  StatsSampler sampler{probe, clock, log.sink()};
};

TEST_F(SystemStatsTest, FirstCallMeasuresOverItsOwnPauseAndReportsNoSpeed) {
  probe.memory = os::MemoryStats{42, 6.5, 16};
  // idle 100 -> 175, kernel (with idle) 200 -> 300, user 50 -> 150: 75 idle of 200 elapsed.
  probe.times = {SystemTimes{100, 200, 50}, SystemTimes{175, 300, 150}};
  probe.interfaces = {InterfaceStats{1000, 500}};
  // Load is (elapsed - idle) / elapsed = (200 - 75) / 200 = 62.5 percent. With no earlier network
  // counters, both speeds are 0.
  SystemStats stats = sampler.GetSystemStats();
  // The first call pauses 50 ms between its two times readings.
  EXPECT_EQ(clock.sleeps(), std::vector<std::chrono::milliseconds>{50ms});
  EXPECT_EQ(stats, (SystemStats{62.5, 42, 6.5, 16, 0, 0}));
  EXPECT_EQ(json::write(toJson(stats), false),
            R"({"cpu_load":62.5,"memory_load":42,"used_memory":6.5,"total_memory":16,)"
            R"("download_speed":0,"upload_speed":0})");
}

TEST_F(SystemStatsTest, SpeedsAreRatesSinceThePreviousSampleWithTheShortIntervalRule) {
  probe.times = {SystemTimes{0, 10, 0}, SystemTimes{0, 20, 0}};
  probe.interfaces = {InterfaceStats{1000, 500}, InterfaceStats{3000, 600},
                      InterfaceStats{8000, 700}, InterfaceStats{100, 900}};
  sampler.GetSystemStats();  // baseline 1000/500 at t = 50 ms

  clock.advance(30ms);  // too soon: zero, but the counters become the baseline
  SystemStats soon = sampler.GetSystemStats();
  EXPECT_EQ(soon.DownloadSpeed, 0);
  EXPECT_EQ(soon.UploadSpeed, 0);

  clock.advance(2s);
  SystemStats later = sampler.GetSystemStats();
  EXPECT_DOUBLE_EQ(later.DownloadSpeed, 2500);  // (8000 - 3000) / 2 s
  // (700 - 600) / 2 s, because the too-soon sample also became the upload baseline.
  EXPECT_DOUBLE_EQ(later.UploadSpeed, 50);

  clock.advance(1s);  // received counter reset: download 0, upload still computed
  SystemStats reset = sampler.GetSystemStats();
  EXPECT_EQ(reset.DownloadSpeed, 0);
  // (900 - 700) / 1 s; only the counter that went backwards reads as 0.
  EXPECT_DOUBLE_EQ(reset.UploadSpeed, 200);
}

TEST_F(SystemStatsTest, FailingNetworkProbeKeepsTheOldBaseline) {
  probe.times = {SystemTimes{0, 10, 0}};
  probe.interfaces = {InterfaceStats{1000, 0}, fail("no route"), InterfaceStats{4000, 0}};
  sampler.GetSystemStats();
  clock.advance(1s);
  // The failed reading gives 0, keeps the 1000 baseline and logs nothing.
  EXPECT_EQ(sampler.GetSystemStats().DownloadSpeed, 0);
  clock.advance(2s);
  EXPECT_DOUBLE_EQ(sampler.GetSystemStats().DownloadSpeed, 1000);  // over the whole 3 s
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SystemStatsTest, IdleAndBusyIntervalsGiveZeroAndHundred) {
  probe.times = {SystemTimes{0, 100, 0}, SystemTimes{100, 200, 0}, SystemTimes{100, 300, 100}};
  // The first call gives 100 idle of 100 elapsed. The second call, measured against the stored
  // 100/200/0, gives 0 idle of 200 elapsed.
  EXPECT_EQ(sampler.GetSystemStats().CPULoad, 0);    // all elapsed time idle
  EXPECT_EQ(sampler.GetSystemStats().CPULoad, 100);  // no idle time at all
}

TEST_F(SystemStatsTest, MemoryProbeFailureIsLoggedAndTheRestStillComputed) {
  probe.memory = fail("no meminfo");
  probe.times = {SystemTimes{0, 100, 0}, SystemTimes{50, 200, 0}};
  SystemStats stats = sampler.GetSystemStats();
  EXPECT_EQ(stats.TotalMemory, 0);
  // Memory fields stay 0, yet CPU is still computed: 50 idle of 100 elapsed.
  EXPECT_EQ(stats.CPULoad, 50);
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"[ERROR] Failed to retrieve memory stats: no meminfo"});
}

TEST_F(SystemStatsTest, TimesProbeFailureReturnsAtOnceAndChangesNoBaseline) {
  probe.memory = os::MemoryStats{10, 1, 2};
  probe.times = {fail("no stat"), SystemTimes{0, 100, 0}, SystemTimes{100, 200, 0}};
  probe.interfaces = {InterfaceStats{1000, 0}, InterfaceStats{2000, 0}};
  SystemStats failed = sampler.GetSystemStats();
  // Memory still comes through while CPU and speeds stay 0, and no pause has been taken yet.
  EXPECT_EQ(failed, (SystemStats{0, 10, 1, 2, 0, 0}));
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"[ERROR] Failed to retrieve system times: no stat"});
  // The next call is still the first: it pauses and takes the network baseline.
  SystemStats first = sampler.GetSystemStats();
  // The only recorded sleep comes from this second call.
  EXPECT_EQ(clock.sleeps().size(), 1u);
  EXPECT_EQ(first.CPULoad, 0);
  EXPECT_EQ(first.DownloadSpeed, 0);
}

TEST_F(SystemStatsTest, FailedSecondReadingOfTheFirstCallKeepsTheFirst) {
  probe.times = {SystemTimes{0, 100, 0}, fail("gone"), SystemTimes{100, 300, 0}};
  // The failed second reading gives 0 without a log line. The next call then compares 100/300 with
  // 0/100, which is 100 idle of 200 elapsed.
  EXPECT_EQ(sampler.GetSystemStats().CPULoad, 0);
  EXPECT_EQ(sampler.GetSystemStats().CPULoad, 50);  // against the first reading
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace vh
