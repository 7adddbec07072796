#pragma once
// Collects log lines from a sink, safely from any thread.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "base/log.h"

namespace vh::testing {

class LogCollector {
 public:
  LogSink sink() {
    return [this](const std::string& line) {
      std::lock_guard lock(mu_);
      lines_.push_back(line);
    };
  }
  std::vector<std::string> lines() const {
    std::lock_guard lock(mu_);
    return lines_;
  }
  bool contains(const std::string& line) const {
    auto all = lines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }
  // Position of the first line that contains the text, or -1.
  int indexOf(const std::string& text) const;
  size_t count(const std::string& text) const;

 private:
  mutable std::mutex mu_;
  std::vector<std::string> lines_;
};

}  // namespace vh::testing
