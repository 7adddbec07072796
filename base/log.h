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

// One component's view of the log: every line it writes starts with "[<component>] ". Lines
// that carry another marker ("[SYSTEM]", "[ERROR]") go to the EngineLog directly. Copies share
// the log, which must outlive them; callable from any thread, as the log is.
class TaggedLog {
 public:
  TaggedLog(EngineLog& log, std::string_view component)
      : log_(&log), tag_(fmt::format("[{}] ", component)) {}

  void log(std::string_view message) const {
    std::string line = tag_;
    line.append(message);
    log_->Log(line);
  }
  template <class... Args>
  void logf(fmt::format_string<Args...> format, Args&&... args) const {
    log(fmt::format(format, std::forward<Args>(args)...));
  }

 private:
  EngineLog* log_;
  std::string tag_;
};

// Writes "YYYY/MM/DD hh:mm:ss <line>\n" to standard error in one write.
void writeStandardErrorLine(std::string_view line);

}  // namespace vh
