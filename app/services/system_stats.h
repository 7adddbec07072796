#pragma once
// The sidebar's live figures: CPU load and network speeds are rates over the time since the
// previous call, so the previous samples are kept here, under one lock for the whole call.

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "base/clock.h"
#include "base/json.h"
#include "os/system_probe.h"

namespace vh {

struct SystemStats {
  double CPULoad = 0;
  double MemoryLoad = 0;
  double UsedMemory = 0;
  double TotalMemory = 0;
  double DownloadSpeed = 0;
  double UploadSpeed = 0;
  bool operator==(const SystemStats&) const = default;
};

json::Value toJson(const SystemStats& stats);

class StatsSampler {
 public:
  using LogFunction = std::function<void(const std::string& line)>;
  StatsSampler(os::SystemProbe& probe, Clock& clock, LogFunction log)
      : probe_(probe), clock_(clock), log_(std::move(log)) {}

  // Never fails: a failing probe is logged and shows as zero figures.
  SystemStats GetSystemStats();

 private:
  // CPU load between the stored sample and `now`, which becomes the stored sample.
  double cpuLoadSince(const os::SystemTimes& now);
  void sampleNetwork(SystemStats& stats);

  std::mutex statsMu_;
  uint64_t lastIdleTime = 0;
  uint64_t lastKernelTime = 0;  // 0: no CPU sample yet
  uint64_t lastUserTime = 0;
  std::optional<Clock::time_point> lastNetTime;
  uint64_t lastInOctets = 0;
  uint64_t lastOutOctets = 0;

  os::SystemProbe& probe_;
  Clock& clock_;
  LogFunction log_;
};

}  // namespace vh
