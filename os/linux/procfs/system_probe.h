#pragma once
// Memory, processor times and network counters from procfs and sysfs.

#include <optional>
#include <string>

#include "os/system_probe.h"

namespace vh::os {

// Where the figures are read; tests point them at prepared files.
struct ProbeFiles {
  std::string meminfo = "/proc/meminfo";
  std::string stat = "/proc/stat";
  std::string routes = "/proc/net/route";
  std::string interfaces = "/sys/class/net";
};

class LinuxSystemProbe final : public SystemProbe {
 public:
  explicit LinuxSystemProbe(ProbeFiles files = {});
  Result<MemoryStats> GetMemoryStats() override;
  Result<SystemTimes> GetSystemTimesRaw() override;
  // The interface of the route towards 8.8.8.8, chosen anew on every call.
  Result<InterfaceStats> GetPrimaryInterfaceStats() override;

 private:
  ProbeFiles files_;
};

namespace procfs {
// /proc/meminfo: MemTotal and MemAvailable (kB).
Result<MemoryStats> parseMemInfo(const std::string& text);
// The "cpu" line of /proc/stat in clock ticks, as 100-nanosecond units. Kernel time includes
// idle time, as Windows counts it.
Result<SystemTimes> parseCpuTimes(const std::string& text, long ticksPerSecond);
// The interface of the most specific route that carries `address` (IPv4, host byte order),
// the lowest metric among equals; nothing without one.
std::optional<std::string> routeInterface(const std::string& routeTable, uint32_t address);
}  // namespace procfs

}  // namespace vh::os
