#pragma once
// Memory, processor times and the counters of the interface towards the internet, from
// kernel32 and iphlpapi. Stateless; any thread.

#include "os/system_probe.h"

namespace vh::os {

class WindowsSystemProbe final : public SystemProbe {
 public:
  Result<MemoryStats> GetMemoryStats() override;
  Result<SystemTimes> GetSystemTimesRaw() override;
  // The interface GetBestInterface picks for 8.8.8.8, chosen anew on every call.
  Result<InterfaceStats> GetPrimaryInterfaceStats() override;
};

}  // namespace vh::os
