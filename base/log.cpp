/*
 * Writes each line to standard error with a local timestamp, then forwards it to a sink copied
 * under the shared lock and called after the lock is released.
 */
#include "base/log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "base/local_time.h"

namespace vh {

void EngineLog::SetOnLog(LogSink sink) {
  std::unique_lock lock(logMu);
  OnLog = std::move(sink);
}

void EngineLog::Log(std::string_view message) {
  std::string line(message);
  writeStandardErrorLine(line);
  LogSink sink;
  {
    std::shared_lock lock(logMu);
    sink = OnLog;
  }
  if (sink) sink(line);
}

void writeStandardErrorLine(std::string_view line) {
  // When local time cannot be expressed, a zeroed tm still gives a prefix, so the line is written
  // anyway.
  std::tm local = localCalendarTime(std::time(nullptr)).value_or(std::tm{});
  char prefix[32];
  std::strftime(prefix, sizeof prefix, "%Y/%m/%d %H:%M:%S ", &local);
  std::string text = prefix;
  text.append(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace vh
