#pragma once
// The engine's log: every line goes to standard error with a local date and time prefix and,
// without the prefix, to the installed sink. The sink is called on the logging thread with no
// lock of the log held, so it may take as long as it likes (it must not call back into
// operations that hold the engine's locks).

#include <functional>
#include <shared_mutex>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace vh {

using LogSink = std::function<void(const std::string& line)>;

class EngineLog {
 public:
  // Replaces the sink; an empty function switches forwarding off.
  void SetOnLog(LogSink sink);
  // Logs the message unchanged.
  void Log(std::string_view message);
  template <class... Args>
  void logf(fmt::format_string<Args...> format, Args&&... args) {
    Log(fmt::format(format, std::forward<Args>(args)...));
  }

 private:
  std::shared_mutex logMu;
  LogSink OnLog;
};

// Writes "YYYY/MM/DD hh:mm:ss <line>\n" to standard error in one write.
void writeStandardErrorLine(std::string_view line);

}  // namespace vh
