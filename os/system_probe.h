#pragma once
// Raw system figures for the statistics of the sidebar.

#include <cstdint>

#include "base/error.h"

namespace vh::os {

struct MemoryStats {
  double MemoryLoad = 0;   // percent, a whole number
  double UsedMemory = 0;   // GiB
  double TotalMemory = 0;  // GiB
};

// Processor times in 100-nanosecond units; kernel time includes idle time.
struct SystemTimes {
  uint64_t Idle = 0, Kernel = 0, User = 0;
};

struct InterfaceStats {
  uint64_t InOctets = 0, OutOctets = 0;
};

class SystemProbe {
 public:
  virtual ~SystemProbe() = default;
  virtual Result<MemoryStats> GetMemoryStats() = 0;
  virtual Result<SystemTimes> GetSystemTimesRaw() = 0;
  // Counters of the interface that carries traffic towards the internet, chosen anew each call.
  virtual Result<InterfaceStats> GetPrimaryInterfaceStats() = 0;
};

}  // namespace vh::os
