/*
 * Samples CPU load, memory and network speeds and turns them into JSON for the sidebar. Memory is
 * read fresh on each call. CPU load and speeds come from differences against readings kept in the
 * sampler's fields, so each call both uses and replaces the previous reading. A probe that fails
 * is logged and its figures stay zero.
 */
#include "app/services/system_stats.h"

#include <algorithm>

#include <fmt/format.h>

namespace vh {

using namespace std::chrono_literals;

json::Value toJson(const SystemStats& stats) {
  json::Value v = json::Value::object();
  v["cpu_load"] = stats.CPULoad;
  v["memory_load"] = stats.MemoryLoad;
  v["used_memory"] = stats.UsedMemory;
  v["total_memory"] = stats.TotalMemory;
  v["download_speed"] = stats.DownloadSpeed;
  v["upload_speed"] = stats.UploadSpeed;
  return v;
}

// Example: since the last sample idle grew 300, kernel 600 and user 200, so total is 800 and the
// load is (800 - 300) * 100 / 800 = 62.5.
double StatsSampler::cpuLoadSince(const os::SystemTimes& now) {
  // Kernel time includes idle time, so kernel + user is all elapsed processor time.
  uint64_t idle = now.Idle - lastIdleTime;
  uint64_t total = (now.Kernel - lastKernelTime) + (now.User - lastUserTime);
  lastIdleTime = now.Idle;
  lastKernelTime = now.Kernel;
  lastUserTime = now.User;
  if (total == 0) return 0;
  return static_cast<double>(total - idle) * 100 / static_cast<double>(total);
}

SystemStats StatsSampler::GetSystemStats() {
  std::lock_guard lock(statsMu_);
  SystemStats stats;

  if (auto memory = probe_.GetMemoryStats()) {
    stats.MemoryLoad = memory->MemoryLoad;
    stats.UsedMemory = memory->UsedMemory;
    stats.TotalMemory = memory->TotalMemory;
  } else {
    log_(fmt::format("[ERROR] Failed to retrieve memory stats: {}", memory.error()));
  }

  auto times = probe_.GetSystemTimesRaw();
  if (!times) {
    log_(fmt::format("[ERROR] Failed to retrieve system times: {}", times.error()));
    return stats;
  }

  double load = 0;
  if (lastKernelTime != 0) {
    load = cpuLoadSince(*times);
  } else {
    // First call: measure over a short pause of its own.
    lastIdleTime = times->Idle;
    lastKernelTime = times->Kernel;
    lastUserTime = times->User;
    clock_.sleepFor(50ms);
    if (auto second = probe_.GetSystemTimesRaw()) load = cpuLoadSince(*second);
  }
  // Unsigned differences that wrap, or idle larger than total, give values outside 0 to 100; the
  // clamp bounds them.
  stats.CPULoad = std::clamp(load, 0.0, 100.0);

  sampleNetwork(stats);
  return stats;
}

void StatsSampler::sampleNetwork(SystemStats& stats) {
  Clock::time_point now = clock_.now();
  auto counters = probe_.GetPrimaryInterfaceStats();
  if (!counters) return;  // offline: keep the old baseline, say nothing

  if (lastNetTime) {
    double elapsed = std::chrono::duration<double>(now - *lastNetTime).count();
    // Readings under 50 ms apart leave both speeds at zero, yet the baseline still moves to this
    // reading.
    if (elapsed > 0.05) {
      // A counter below the stored one, as after a reset, leaves that speed at zero instead of
      // wrapping.
      if (counters->InOctets >= lastInOctets)
        stats.DownloadSpeed = static_cast<double>(counters->InOctets - lastInOctets) / elapsed;
      if (counters->OutOctets >= lastOutOctets)
        stats.UploadSpeed = static_cast<double>(counters->OutOctets - lastOutOctets) / elapsed;
    }
  }
  lastNetTime = now;
  lastInOctets = counters->InOctets;
  lastOutOctets = counters->OutOctets;
}

}  // namespace vh
