#include "os/linux/freedesktop/shell.h"

#include <cerrno>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#include "base/text.h"
#include "os/linux/freedesktop/autostart.h"
#include "os/linux/freedesktop/colour_scheme.h"
#include "os/linux/process/install_hints.h"
#include "os/linux/freedesktop/posix_locale.h"

namespace vh::os {

using namespace freedesktop;

namespace {

// The helper programs (xdg-open, gsettings) start through the process layer like every other
// program, so they inherit none of the host's descriptors. A missing one reads as the system
// names it.
Result<std::unique_ptr<ProcessHandle>> startHelper(Processes& processes,
                                                   std::vector<std::string> argv) {
  if (!processes.lookPath(argv.front())) return std::unexpected(systemError(ENOENT));
  StartOptions options;
  options.program = std::move(argv.front());
  options.arguments.assign(std::make_move_iterator(argv.begin() + 1),
                           std::make_move_iterator(argv.end()));
  return processes.start(options);
}

// What xdg-open's documented exit statuses mean.
std::string_view openerFailure(int status) {
  switch (status) {
    case 1:
      return "the target is not valid";
    case 2:
      return "the file does not exist";
    case 3:
      return "no application is available to open it";
    case 4:
      return "the application could not open it";
    default:
      return "it failed";
  }
}

// Runs the helper for at most `limit`: its start failure or its unsuccessful end within the
// limit, else nothing. A helper still running then is left to end on its own (and reaped).
Result<Completion> runWithin(Processes& processes, std::vector<std::string> argv,
                             std::chrono::milliseconds limit) {
  auto started = startHelper(processes, std::move(argv));
  if (!started) return std::unexpected(started.error());
  auto verdict = std::make_shared<std::promise<Result<Completion>>>();
  auto future = verdict->get_future();
  std::thread([handle = std::move(*started), verdict] {
    verdict->set_value(handle->wait());
  }).detach();
  if (future.wait_for(limit) == std::future_status::timeout) return Completion{};
  return future.get();
}

// Runs the helper to its end: the failure to start, or its exit status ("exit status 1").
Result<void> runToCompletion(Processes& processes, std::vector<std::string> argv) {
  auto started = startHelper(processes, std::move(argv));
  if (!started) return std::unexpected(started.error());
  auto done = (*started)->wait();
  if (!done) return std::unexpected(done.error());
  if (done->success()) return {};
  if (done->signalNumber != 0) return failf("signal: {}", done->signalNumber);
  return failf("exit status {}", done->exitCode);
}

}  // namespace

Result<void> LinuxShell::open(const std::string& file) {
  // A C string ends at the first NUL: the target would be cut short.
  if (file.find('\0') != std::string::npos) return fail("invalid argument");
  // The target is one argument of xdg-open, never shell text.
  auto done = runWithin(processes_, {"xdg-open", file}, openerLimit_);
  if (!done) return failWrap("failed to start xdg-open", done.error());
  if (done->success()) return {};
  if (done->signalNumber != 0)
    return failf("xdg-open could not open {}: {}", quote(file), done->failureText());
  std::string scheme = toLower(file.substr(0, file.find("://")));
  std::string hint = done->exitCode == 3 && file.find("://") != std::string::npos
                         ? installHint(scheme)
                         : std::string();
  return failf("xdg-open could not open {}: {} (exit status {}){}", quote(file),
               openerFailure(done->exitCode), done->exitCode, hint.empty() ? "" : "; " + hint);
}

Result<void> LinuxShell::SetWindowsTheme(bool dark) {
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  auto command = colourSchemeCommand(desktop ? desktop : "", dark);
  if (!command) return failWrap("failed to set the colour scheme", command.error());
  std::string where = "failed to set the colour scheme on " + command->desktop;
  for (auto& argv : command->runs) {
    if (!processes_.lookPath(argv.front()))
      return failf("{}: {} is not installed (install the package {})", where, argv.front(),
                   command->package);
    if (auto done = runToCompletion(processes_, argv); !done) return failWrap(where, done.error());
  }
  return {};
}

Result<void> LinuxShell::SetAutoStart(bool enable, const std::string& executablePath) {
  return setAutostartEntry(autostartEntryPath(), enable, executablePath);
}

Result<std::string> LinuxShell::GetUserLocale() {
  return userLocale([](const char* name) { return std::getenv(name); });
}

}  // namespace vh::os
