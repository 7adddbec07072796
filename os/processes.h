#pragma once
// Starting, waiting for and ending processes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "os/types.h"

namespace vh::os {

enum class StreamMode { Null, Capture, Inherit };

// The processes that programs started into it start in turn, however deep, so that one call
// ends them all (Windows: a job object that lets a program break away when it asks to). A
// launcher that starts its program and exits leaves the program in the group.
class ProcessGroup {
 public:
  virtual ~ProcessGroup() = default;
  // Ends every process still in the group; gives how many there were. Any thread.
  virtual size_t endAll() = 0;
};

struct StartOptions {
  // A path, or a bare name looked up along PATH (with PATHEXT on Windows); "not found" is a
  // start failure.
  std::string program;
  // Each reaches the child as one argument.
  std::vector<std::string> arguments;
  // Unset: the host's working directory.
  std::optional<std::string> workingDirectory;
  // Unset: the host's environment; otherwise exactly these "NAME=value" entries.
  std::optional<std::vector<std::string>> environment;
  StreamMode standardInput = StreamMode::Null;
  StreamMode standardOutput = StreamMode::Null;
  StreamMode standardError = StreamMode::Null;
  // Outlives the program and is left alone when the program ends: Linux, a session of its own;
  // Windows, out of the program's job when the job allows it.
  bool detached = false;
  // A console window of its own for a console program (Windows); Linux has no counterpart.
  bool ownConsole = false;
  // A console program runs without any console window (Windows); Linux has no counterpart.
  bool noConsoleWindow = false;
  // The program's first window starts hidden (Windows); Linux has no counterpart.
  bool hiddenWindow = false;
  // A Ctrl+C or Ctrl+Break in the program's console does not reach it: a process group of its
  // own (implied by `detached` on Linux).
  bool ownProcessGroup = false;
  // The group the program joins before it runs, with all it starts; none when unset.
  std::shared_ptr<ProcessGroup> group;
};

struct Completion {
  int exitCode = 0;
  // Set when the process ended by a signal (Linux), such as "killed".
  std::string signal;
  std::string capturedOutput;
  std::string capturedError;
  // The number of that signal (Linux), 0 otherwise.
  int signalNumber = 0;
  bool success() const { return exitCode == 0 && signal.empty(); }
  // The failure as an error text: "exit status 1", "signal: killed".
  std::string failureText() const;
};

class ProcessHandle {
 public:
  virtual ~ProcessHandle() = default;
  virtual ProcessId pid() const = 0;
  // Waits for the end (reading captured streams meanwhile).
  virtual Result<Completion> wait() = 0;
  // Ends the process at once with exit code 1 (SIGKILL on Linux). Fails when it has ended.
  virtual Result<void> terminate() = 0;
};

class Processes {
 public:
  virtual ~Processes() = default;
  virtual Result<std::unique_ptr<ProcessHandle>> start(const StartOptions& options) = 0;
  // A handle able to terminate a running process, or an error when it cannot be opened.
  virtual Result<std::unique_ptr<ProcessHandle>> open(ProcessId pid) = 0;
  // Asks (force false) or forces (force true) every process called `imageName` to end, never
  // the program itself. Reports nothing. The name is compared without letter case and without a
  // trailing ".exe"; Linux also knows a process by its own name and by the script an
  // interpreter runs.
  virtual void endByImageName(const std::string& imageName, bool force) = 0;
  // The host's environment block, entry by entry in order ("NAME=value").
  virtual std::vector<std::string> environment() = 0;
  // The full path of the program's own executable.
  virtual std::string ownExecutablePath() = 0;
  // A new, empty group for `StartOptions::group`, or none where the platform has no such thing
  // (Linux: a detached program's children leave its session group as they please).
  virtual std::shared_ptr<ProcessGroup> newGroup() { return nullptr; }
  // The path `start` would run for the program (the search along PATH applied), or the
  // "not found" error. Platforms without a search of their own give the name back.
  virtual Result<std::string> lookPath(const std::string& program) { return program; }
};

// Starts the program and waits for its end; the start failure or the completion.
Result<Completion> runToEnd(Processes& processes, const StartOptions& options);

}  // namespace vh::os
