#pragma once
// A console reporter that keeps each run's mean time per iteration, so a benchmark program can
// set its ways side by side at the end.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace vh::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs)
      if (!run.error_occurred) microseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> microseconds;
};

}  // namespace vh::bench
