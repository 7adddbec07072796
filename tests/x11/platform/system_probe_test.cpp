// System figures from the running kernel.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "os/linux/procfs/system_probe.h"

namespace vh::os {
namespace {

TEST(LinuxSystemProbe, MemoryFiguresArePlausible) {
  LinuxSystemProbe probe;
  auto memory = probe.GetMemoryStats();
  ASSERT_TRUE(memory) << memory.error().message();
  EXPECT_GT(memory->TotalMemory, 0.1);
  EXPECT_GT(memory->UsedMemory, 0.0);
  EXPECT_LE(memory->UsedMemory, memory->TotalMemory);
  EXPECT_GE(memory->MemoryLoad, 0.0);
  EXPECT_LE(memory->MemoryLoad, 100.0);
  // The load must be a whole percentage: std::round leaves 37.0 unchanged but turns 37.5 into 38,
  // so any fractional load fails this check.
  EXPECT_EQ(memory->MemoryLoad, std::round(memory->MemoryLoad));
}

TEST(LinuxSystemProbe, ProcessorTimesOnlyGrow) {
  LinuxSystemProbe probe;
  auto first = probe.GetSystemTimesRaw();
  ASSERT_TRUE(first);
  // Kernel may not be below Idle, which holds when the kernel figure counts idle time as well, and
  // Kernel plus User must be non-zero.
  EXPECT_GE(first->Kernel, first->Idle);
  EXPECT_GT(first->Kernel + first->User, 0u);
  // Keep a processor busy until the kernel's tick counters have moved on.
  SystemTimes later;
  // Each pass spins a million additions on a volatile value, which the compiler may not drop, then
  // samples again; the loop ends only once Kernel plus User differs from the first sample, so the
  // test relies on the counters advancing.
  do {
    volatile uint64_t sink = 0;
    for (int i = 0; i < 1'000'000; ++i) sink = sink + i;
    auto next = probe.GetSystemTimesRaw();
    ASSERT_TRUE(next);
    later = *next;
  } while (later.Kernel + later.User == first->Kernel + first->User);
  // The counters are cumulative, so none may be smaller in the later sample.
  EXPECT_GE(later.Idle, first->Idle);
  EXPECT_GE(later.Kernel, first->Kernel);
  EXPECT_GE(later.User, first->User);
}

// The machine's route towards the internet is rarely loopback, so the probe reads a routing
// table in which loopback carries the default route; the counters are the kernel's own.
TEST(LinuxSystemProbe, LoopbackCountersGrowAfterTrafficWhenItCarriesTheRoute) {
  // The folder name carries the process id, so test processes running at the same time each write
  // their own route file; the next test uses the same scheme.
  auto dir =
      std::filesystem::temp_directory_path() / ("vornhall-route-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // In the /proc/net/route layout a destination and mask of 00000000 make the default route and
  // flags 0001 mark it up, so lo becomes the interface the probe picks.
  std::ofstream(dir / "route")
      << "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
      << "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n";
  LinuxSystemProbe probe({.routes = (dir / "route").string()});
  auto before = probe.GetPrimaryInterfaceStats();
  ASSERT_TRUE(before) << before.error().message();

  int sock = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(9);  // discard; nobody needs to listen for the bytes to be counted
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  char payload[1000] = {};
  // Twenty 1000-byte datagrams to loopback leave as output and come back as input on lo, so both
  // counters must rise by at least 20 000 bytes; headers make the real rise larger, hence the >=
  // checks.
  for (int i = 0; i < 20; ++i)
    sendto(sock, payload, sizeof payload, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  close(sock);

  auto after = probe.GetPrimaryInterfaceStats();
  ASSERT_TRUE(after);
  EXPECT_GE(after->OutOctets, before->OutOctets + 20 * sizeof payload);
  EXPECT_GE(after->InOctets, before->InOctets + 20 * sizeof payload);
  std::filesystem::remove_all(dir);
}

TEST(LinuxSystemProbe, WithoutARouteTheInterfaceProbeFails) {
  auto dir =
      std::filesystem::temp_directory_path() / ("vornhall-route-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "route")
      << "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  LinuxSystemProbe probe({.routes = (dir / "route").string()});
  auto stats = probe.GetPrimaryInterfaceStats();
  ASSERT_FALSE(stats);
  // With only the header line there is no default route, and the error names the address the probe
  // looks up a route for.
  EXPECT_EQ(stats.error().message(), "no route towards 8.8.8.8");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vh::os
