// System figures on Wine: memory, processor times and the interface counters.

#include <gtest/gtest.h>

#include <thread>

#include "base/text.h"
#include "os/windows/system_probe.h"

namespace vh::os {
namespace {

using namespace std::chrono_literals;

TEST(WindowsSystemProbe, MemoryFiguresAreConsistent) {
  WindowsSystemProbe probe;
  auto memory = probe.GetMemoryStats();
  ASSERT_TRUE(memory) << memory.error().message();
  // Only bounds and order are checked: some total memory, used memory above zero but not above the
  // total, and a load within 0 to 100.
  EXPECT_GT(memory->TotalMemory, 0.1);
  EXPECT_GT(memory->UsedMemory, 0.0);
  EXPECT_LE(memory->UsedMemory, memory->TotalMemory);
  EXPECT_GE(memory->MemoryLoad, 0.0);
  EXPECT_LE(memory->MemoryLoad, 100.0);
}

TEST(WindowsSystemProbe, ProcessorTimesGrowAndKernelTimeIncludesIdle) {
  WindowsSystemProbe probe;
  auto first = probe.GetSystemTimesRaw();
  ASSERT_TRUE(first) << first.error().message();
  // The pause lets the processor counters advance between the two readings.
  std::this_thread::sleep_for(100ms);
  auto second = probe.GetSystemTimesRaw();
  ASSERT_TRUE(second);
  // Kernel time includes idle time, so it is never below it. Over the pause, the idle increase
  // cannot exceed the kernel plus user increase.
  EXPECT_GE(second->Kernel, second->Idle);
  uint64_t elapsed = (second->Kernel - first->Kernel) + (second->User - first->User);
  EXPECT_GT(elapsed, 0u);
  EXPECT_LE(second->Idle - first->Idle, elapsed);
}

TEST(WindowsSystemProbe, InterfaceCountersOrTheCodeOfTheFailingCall) {
  WindowsSystemProbe probe;
  auto counters = probe.GetPrimaryInterfaceStats();
  // Offline there is no interface towards the internet; the failure then names its call.
  if (!counters) {
    EXPECT_TRUE(startsWith(counters.error().message(), "GetBestInterface returned code ") ||
                startsWith(counters.error().message(), "GetIfEntry2 returned code "))
        << counters.error().message();
    return;
  }
  // The counters only grow, so a second reading is never below the first.
  auto later = probe.GetPrimaryInterfaceStats();
  ASSERT_TRUE(later);
  EXPECT_GE(later->InOctets, counters->InOctets);
  EXPECT_GE(later->OutOctets, counters->OutOctets);
}

}  // namespace
}  // namespace vh::os
