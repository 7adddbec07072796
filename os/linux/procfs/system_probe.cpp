/*
 * Turns procfs and sysfs text into memory load, processor times and the traffic counters of the
 * interface that carries the route towards a fixed public address. The procfs parsers take file
 * text and keep no state, so tests can feed them prepared strings. LinuxSystemProbe reads the
 * files named in its ProbeFiles and hands their text to those parsers. Every call reads its files
 * again, so nothing is cached between calls.
 */
#include "os/linux/procfs/system_probe.h"

#include <unistd.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "base/files.h"

namespace vh::os {

namespace procfs {

Result<MemoryStats> parseMemInfo(const std::string& text) {
  std::istringstream in(text);
  std::string key;
  uint64_t value = 0, totalKb = 0, availableKb = 0;
  bool haveTotal = false, haveAvailable = false;
  // Each line is read as a key and a number. A line whose value is not a number ends the loop
  // early.
  while (in >> key >> value) {
    if (key == "MemTotal:") totalKb = value, haveTotal = true;
    if (key == "MemAvailable:") availableKb = value, haveAvailable = true;
    // Skips the unit ("kB") and the rest of the line, so the next read starts at the next key.
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  if (!haveTotal || !haveAvailable || totalKb == 0)
    return fail("MemTotal or MemAvailable missing from meminfo");
  constexpr double kKbPerGiB = 1024.0 * 1024.0;
  double total = static_cast<double>(totalKb) / kKbPerGiB;
  double available = static_cast<double>(availableKb) / kKbPerGiB;
  // Clamped so that an available figure above the total cannot wrap around. For example, a total
  // of 8,000,000 kB with 2,000,000 kB available gives 6,000,000 kB used and a load of 75.
  uint64_t usedKb = totalKb > availableKb ? totalKb - availableKb : 0;
  // Windows reports the load as a whole percentage.
  double load = std::round(static_cast<double>(usedKb) * 100.0 / static_cast<double>(totalKb));
  // Returns the load percentage, then the used and total amounts in GiB.
  return MemoryStats{load, total - available, total};
}

Result<SystemTimes> parseCpuTimes(const std::string& text, long ticksPerSecond) {
  std::istringstream in(text);
  std::string label;
  uint64_t user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0;
  if (!(in >> label >> user >> nice >> system >> idle) || label != "cpu" || ticksPerSecond <= 0)
    return fail("no cpu line in stat");
  // Older kernels end the line early; missing fields count as 0.
  in >> iowait >> irq >> softirq;
  // There are 10,000,000 units of 100 ns in a second, so at the usual 100 ticks per second each
  // tick is 100,000 units. The division is an integer one.
  uint64_t unitsPerTick = 10'000'000 / static_cast<uint64_t>(ticksPerSecond);
  uint64_t idleTicks = idle + iowait;
  return SystemTimes{idleTicks * unitsPerTick, (system + irq + softirq + idleTicks) * unitsPerTick,
                     (user + nice) * unitsPerTick};
}

std::optional<std::string> routeInterface(const std::string& routeTable, uint32_t address) {
  std::istringstream in(routeTable);
  std::string line;
  // The first line only names the columns, so it is skipped.
  std::getline(in, line);  // header
  std::optional<std::string> best;
  int bestPrefix = -1;
  unsigned long bestMetric = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, destination, gateway, mask;
    unsigned flags = 0, refs = 0, use = 0;
    unsigned long metric = 0;
    if (!(fields >> name >> destination >> gateway >> std::hex >> flags >> std::dec >> refs >>
          use >> metric >> mask))
      continue;
    constexpr unsigned kRouteUp = 0x1;
    if (!(flags & kRouteUp)) continue;
    // The kernel prints addresses in network byte order as hexadecimal of the raw word.
    uint32_t dest = __builtin_bswap32(static_cast<uint32_t>(std::stoul(destination, nullptr, 16)));
    uint32_t netmask = __builtin_bswap32(static_cast<uint32_t>(std::stoul(mask, nullptr, 16)));
    if ((address & netmask) != dest) continue;
    int prefix = __builtin_popcount(netmask);
    // Because bestPrefix starts at -1, the first matching route is always taken. After that, a
    // longer prefix wins, or the lower metric wins at an equal prefix.
    if (prefix > bestPrefix || (prefix == bestPrefix && metric < bestMetric)) {
      best = name;
      bestPrefix = prefix;
      bestMetric = metric;
    }
  }
  return best;
}

}  // namespace procfs

namespace {

constexpr uint32_t kInternetProbeAddress = 0x08080808;  // 8.8.8.8

Result<uint64_t> readCounter(const std::string& path) {
  auto text = readWholeFile(path);
  if (!text) return std::unexpected(text.error());
  try {
    // A trailing newline is accepted. Text that is not a number, or a number out of range, throws
    // and is reported as an error.
    return std::stoull(*text);
  } catch (const std::exception&) {
    return failf("{} holds no counter", path);
  }
}

}  // namespace

LinuxSystemProbe::LinuxSystemProbe(ProbeFiles files) : files_(std::move(files)) {}

Result<MemoryStats> LinuxSystemProbe::GetMemoryStats() {
  auto text = readWholeFile(files_.meminfo);
  if (!text) return failWrap("failed to read memory figures", text.error());
  return procfs::parseMemInfo(*text);
}

Result<SystemTimes> LinuxSystemProbe::GetSystemTimesRaw() {
  auto text = readWholeFile(files_.stat);
  if (!text) return failWrap("failed to read processor times", text.error());
  // If sysconf fails it returns -1, which parseCpuTimes rejects.
  return procfs::parseCpuTimes(*text, sysconf(_SC_CLK_TCK));
}

Result<InterfaceStats> LinuxSystemProbe::GetPrimaryInterfaceStats() {
  auto routes = readWholeFile(files_.routes);
  if (!routes) return failWrap("failed to read the routing table", routes.error());
  auto name = procfs::routeInterface(*routes, kInternetProbeAddress);
  if (!name) return fail("no route towards 8.8.8.8");
  // For example, with an interface named eth0 this gives "/sys/class/net/eth0/statistics/".
  std::string statistics = files_.interfaces + "/" + *name + "/statistics/";
  auto in = readCounter(statistics + "rx_bytes");
  if (!in) return failWrap("failed to read interface counters", in.error());
  auto out = readCounter(statistics + "tx_bytes");
  if (!out) return failWrap("failed to read interface counters", out.error());
  return InterfaceStats{*in, *out};
}

}  // namespace vh::os
