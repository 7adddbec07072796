/*
 * Checks three readers of Linux procfs text: memory totals from meminfo, summed CPU times from the
 * stat file, and the interface a route table sends an IPv4 address through. Each test feeds
 * literal file contents. It checks either the values derived from them or a refusal.
 */
#include <gtest/gtest.h>

#include "os/linux/procfs/system_probe.h"

namespace vh::os::procfs {
namespace {

// 16777216 kB is 16 GiB and MemAvailable's 4194304 kB is 4 GiB, so used is 16 − 4 = 12 GiB and the
// load is 12 / 16 = 75 %; MemFree plays no part.
TEST(ParseMemInfo, UsesTotalAndAvailableInGiBWithAWholePercentLoad) {
  auto memory = parseMemInfo(
      "MemTotal:       16777216 kB\nMemFree:          100000 kB\n"
      "MemAvailable:    4194304 kB\nBuffers:          12 kB\nHugePages_Total:       0\n");
  ASSERT_TRUE(memory);
  EXPECT_DOUBLE_EQ(memory->TotalMemory, 16.0);
  EXPECT_DOUBLE_EQ(memory->UsedMemory, 12.0);
  EXPECT_DOUBLE_EQ(memory->MemoryLoad, 75.0);
  // Without a MemAvailable line there is nothing to derive used memory from, so the parse fails.
  EXPECT_FALSE(parseMemInfo("MemTotal: 100 kB\n"));
}

TEST(ParseCpuTimes, KernelTimeIncludesIdleAndEverythingIsIn100NanosecondUnits) {
  // user nice system idle iowait irq softirq steal
  auto times = parseCpuTimes("cpu  100 20 30 400 50 6 4 7 0 0\ncpu0 1 2 3 4 5 6 7 8 0 0\n", 100);
  ASSERT_TRUE(times);
  constexpr uint64_t kTick = 100'000;  // 10 ms
  EXPECT_EQ(times->Idle, 450 * kTick);
  EXPECT_EQ(times->Kernel, (30 + 6 + 4 + 450) * kTick);
  EXPECT_EQ(times->User, 120 * kTick);
  // Text with no cpu line at all is refused.
  EXPECT_FALSE(parseCpuTimes("intr 1 2 3\n", 100));
}

constexpr const char* kHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(RouteInterface, MostSpecificUpRouteWinsThenTheLowestMetric) {
  std::string table = std::string(kHeader) +
                      "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
                      "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                      "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
                      // 8.8.0.0/16 through a VPN, but the route is down
                      "tun0\t00000808\t00000000\t0000\t0\t0\t0\t0000FFFF\t0\t0\t0\n";
  // tun0 is passed over because its flags lack the up bit. That leaves the two default routes,
  // where eth0's metric 100 beats wlan0's 600.
  EXPECT_EQ(routeInterface(table, 0x08080808), "eth0");
  // 8.8.0.0/16 up: more specific than the default routes
  table += "tun1\t00000808\t00000000\t0001\t0\t0\t50\t0000FFFF\t0\t0\t0\n";
  EXPECT_EQ(routeInterface(table, 0x08080808), "tun1");
  EXPECT_EQ(routeInterface(table, 0xC0A80105), "eth0");  // 192.168.1.5, on the local network
  EXPECT_EQ(routeInterface(kHeader, 0x08080808), std::nullopt);
}

}  // namespace
}  // namespace vh::os::procfs
