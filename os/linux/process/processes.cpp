#include "os/linux/process/processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <utility>

#include "base/text.h"
#include "os/linux/process/child_reaper.h"
#include "os/linux/process/install_hints.h"
#include "os/linux/process/process_names.h"
#include "os/linux/unique_fd.h"

extern char** environ;

namespace vh::os {
namespace {

// pidfds pin a process: signals sent through one never reach a later process that happens to
// get the same id. Kernels before 5.3 lack them; callers then fall back to plain ids.
int pidfdOpen(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  errno = ENOSYS;
  return -1;
#endif
}

int pidfdSendSignal(int pidfd, int signal) {
#ifdef SYS_pidfd_send_signal
  return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
#else
  errno = ENOSYS;
  return -1;
#endif
}

// A pidfd becomes readable once its process has ended (also a zombie not yet reaped).
bool pidfdEnded(int pidfd) {
  pollfd entry{pidfd, POLLIN, 0};
  return ::poll(&entry, 1, 0) > 0;
}

std::string signalName(int signal) {
  const char* text = ::sigdescr_np(signal);
  return text ? toLower(text) : fmt::format("signal {}", signal);
}

Error processFinished() {
  return Error("process already finished");
}

// Reads both captured streams to their end at once, so a child that fills one pipe while we
// wait on the other never blocks.
void drainStreams(UniqueFd& out, std::string& outText, UniqueFd& err, std::string& errText) {
  char buffer[16384];
  while (out || err) {
    pollfd fds[2];
    UniqueFd* owners[2];
    std::string* texts[2];
    nfds_t count = 0;
    if (out) {
      fds[count] = {out.get(), POLLIN, 0};
      owners[count] = &out;
      texts[count++] = &outText;
    }
    if (err) {
      fds[count] = {err.get(), POLLIN, 0};
      owners[count] = &err;
      texts[count++] = &errText;
    }
    if (::poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      out.reset();
      err.reset();
      return;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (!fds[i].revents) continue;
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0)
        texts[i]->append(buffer, static_cast<size_t>(n));
      else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        owners[i]->reset();
    }
  }
}

Completion completionOf(int status) {
  Completion done;
  if (WIFSIGNALED(status)) {
    done.exitCode = -1;
    done.signal = signalName(WTERMSIG(status));
    done.signalNumber = WTERMSIG(status);
  } else {
    done.exitCode = WEXITSTATUS(status);
  }
  return done;
}

class LinuxProcessHandle final : public ProcessHandle {
 public:
  // `exit` is set for a child of this program: the reaper reaps it when it ends and keeps its
  // status there, so it may be waited for while handles of it stay usable.
  LinuxProcessHandle(pid_t pid, UniqueFd pidfd, std::shared_ptr<ChildExit> exit = nullptr,
                     UniqueFd out = {}, UniqueFd err = {})
      : pid_(pid),
        pidfd_(std::move(pidfd)),
        exit_(std::move(exit)),
        out_(std::move(out)),
        err_(std::move(err)) {}

  ProcessId pid() const override { return static_cast<ProcessId>(pid_); }

  Result<Completion> wait() override {
    if (!exit_) return fail("wait: the process was not started by this program");
    std::lock_guard waiting(waitMu_);
    std::string output, error;
    drainStreams(out_, output, err_, error);
    Completion done = completionOf(exit_->waitForStatus());
    capturedOutput_ += output;
    capturedError_ += error;
    done.capturedOutput = capturedOutput_;
    done.capturedError = capturedError_;
    return done;
  }

  Result<void> terminate() override {
    if (exit_) {
      // Under the reaper's lock: an unreaped child still owns its id.
      std::lock_guard lock(exit_->mu);
      if (exit_->status || (pidfd_ && pidfdEnded(pidfd_.get())))
        return std::unexpected(processFinished());
      return signal(SIGKILL);
    }
    if (pidfd_ && pidfdEnded(pidfd_.get())) return std::unexpected(processFinished());
    return signal(SIGKILL);
  }

 private:
  Result<void> signal(int number) {
    int r = pidfd_ ? pidfdSendSignal(pidfd_.get(), number) : ::kill(pid_, number);
    if (r < 0) return std::unexpected(errno == ESRCH ? processFinished() : systemError(errno));
    return {};
  }

  const pid_t pid_;
  UniqueFd pidfd_;
  const std::shared_ptr<ChildExit> exit_;
  UniqueFd out_, err_;
  std::mutex waitMu_;
  std::string capturedOutput_, capturedError_;
};

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

std::string currentDirectory() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string absoluteAgainstCurrent(const std::string& path) {
  if (path.starts_with('/')) return path;
  std::string cwd = currentDirectory();
  return cwd.empty() ? path : fmt::format("{}/{}", cwd, path);
}

// posix_spawn's settings, freed when done.
struct SpawnSettings {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSettings() {
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
  }
  ~SpawnSettings() {
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
  }
};

std::vector<char*> nullTerminated(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

Result<std::string> lookPathIn(const std::string& program, const std::string& searchPath) {
  if (program.find('/') != std::string::npos) return absoluteAgainstCurrent(program);
  if (!program.empty()) {
    size_t begin = 0;
    while (begin <= searchPath.size()) {
      size_t end = searchPath.find(':', begin);
      if (end == std::string::npos) end = searchPath.size();
      std::string_view folder = std::string_view(searchPath).substr(begin, end - begin);
      // An empty entry means the current folder, as in a shell.
      std::string candidate = fmt::format("{}/{}", folder.empty() ? "." : folder, program);
      if (isExecutableFile(candidate)) return absoluteAgainstCurrent(candidate);
      begin = end + 1;
    }
  }
  return failf("exec: {}: executable file not found in $PATH", quote(program));
}

std::string processImageName(int pid) {
  std::string base = fmt::format("/proc/{}/", pid);
  char target[PATH_MAX];
  ssize_t n = ::readlink((base + "exe").c_str(), target, sizeof target - 1);
  if (n > 0) {
    std::string_view path(target, static_cast<size_t>(n));
    // A program whose file was replaced while it runs (an upgrade) still has that name.
    constexpr std::string_view deleted = " (deleted)";
    if (path.ends_with(deleted)) path.remove_suffix(deleted.size());
    return std::string(fileNameOf(path));
  }
  std::ifstream comm(base + "comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

Result<std::string> LinuxProcesses::lookPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  auto found = lookPathIn(program, path ? path : "/usr/local/bin:/usr/bin:/bin");
  if (found) return found;
  std::string hint = installHint(program);
  if (hint.empty()) return found;
  return failf("{} ({})", found.error().message(), hint);
}

Result<std::unique_ptr<ProcessHandle>> LinuxProcesses::start(const StartOptions& options) {
  auto path = lookPath(options.program);
  if (!path) return std::unexpected(path.error());
  if (options.workingDirectory) {
    struct stat info {};
    const auto& dir = *options.workingDirectory;
    if (::stat(dir.c_str(), &info) < 0)
      return failf("chdir {}: {}", dir, systemError(errno).message());
    if (!S_ISDIR(info.st_mode)) return failf("chdir {}: {}", dir, systemError(ENOTDIR).message());
  }

  SpawnSettings settings;
  UniqueFd childEnds[3], parentOut, parentErr;
  const StreamMode modes[3] = {options.standardInput, options.standardOutput,
                               options.standardError};
  for (int fd = 0; fd < 3; ++fd) {
    if (modes[fd] == StreamMode::Inherit) continue;
    if (modes[fd] == StreamMode::Capture && fd > 0) {
      auto pipe = openPipe();
      if (!pipe) return std::unexpected(pipe.error());
      childEnds[fd] = std::move(pipe->writeEnd);
      (fd == 1 ? parentOut : parentErr) = std::move(pipe->readEnd);
      ::posix_spawn_file_actions_adddup2(&settings.actions, childEnds[fd].get(), fd);
    } else {
      // Not connected (a captured standard input has nothing to read either).
      ::posix_spawn_file_actions_addopen(&settings.actions, fd, "/dev/null",
                                         fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
  }
  // The child gets only its three standard streams, never the host's other descriptors
  // (the display connection, sockets, log files).
  ::posix_spawn_file_actions_addclosefrom_np(&settings.actions, 3);
  if (options.workingDirectory)
    ::posix_spawn_file_actions_addchdir_np(&settings.actions, options.workingDirectory->c_str());

  sigset_t noSignals, defaults;
  sigemptyset(&noSignals);
  sigfillset(&defaults);
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  ::posix_spawnattr_setsigmask(&settings.attributes, &noSignals);
  ::posix_spawnattr_setsigdefault(&settings.attributes, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  // A session of its own is also a process group of its own (and refuses another one).
  if (options.detached)
    flags |= POSIX_SPAWN_SETSID;
  else if (options.ownProcessGroup)
    flags |= POSIX_SPAWN_SETPGROUP;  // the group numbered by the child itself
  ::posix_spawnattr_setflags(&settings.attributes, flags);

  std::vector<std::string> argvTexts{options.program};
  argvTexts.insert(argvTexts.end(), options.arguments.begin(), options.arguments.end());
  auto argv = nullTerminated(argvTexts);
  std::vector<std::string> envTexts;
  if (options.environment) envTexts = *options.environment;
  auto envp = nullTerminated(envTexts);

  pid_t pid = 0;
  int rc = ::posix_spawn(&pid, path->c_str(), &settings.actions, &settings.attributes, argv.data(),
                         options.environment ? envp.data() : environ);
  for (auto& end : childEnds) end.reset();
  if (rc != 0) return failf("fork/exec {}: {}", *path, systemError(rc).message());
  UniqueFd pidfd(pidfdOpen(pid));
  auto exit = std::make_shared<ChildExit>();
  watchChild(pid, pidfd.get(), exit);
  return std::make_unique<LinuxProcessHandle>(pid, std::move(pidfd), std::move(exit),
                                              std::move(parentOut), std::move(parentErr));
}

Result<std::unique_ptr<ProcessHandle>> LinuxProcesses::open(ProcessId id) {
  auto pid = static_cast<pid_t>(id);
  if (pid <= 0) return failf("invalid process id {}", id);
  // Filing the program itself would make a teardown end the host.
  if (pid == ::getpid()) return fail("the program's own process cannot be opened");
  UniqueFd pidfd(pidfdOpen(pid));
  if (pidfd) return std::make_unique<LinuxProcessHandle>(pid, std::move(pidfd));
  if (errno != ENOSYS) return std::unexpected(systemError(errno));
  if (::kill(pid, 0) < 0 && errno != EPERM) return std::unexpected(systemError(errno));
  return std::make_unique<LinuxProcessHandle>(pid, UniqueFd());
}

void LinuxProcesses::endByImageName(const std::string& imageName, bool force) {
  if (imageName.empty()) return;
  const int signal = force ? SIGKILL : SIGTERM;
  const pid_t self = ::getpid();
  std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
  if (!proc) return;
  while (const dirent* entry = ::readdir(proc.get())) {
    char* end = nullptr;
    long value = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || value <= 0 || value == self) continue;
    auto pid = static_cast<pid_t>(value);
    // Pin the process first and check that it still runs after its name was read, so the
    // signal cannot reach a newcomer that took over the id in between.
    UniqueFd pidfd(pidfdOpen(pid));
    if (!pidfd && errno != ENOSYS) continue;
    if (!processNameMatches(imageName, runningProcessNames(pid))) continue;
    if (pidfd) {
      if (!pidfdEnded(pidfd.get())) pidfdSendSignal(pidfd.get(), signal);
    } else {
      ::kill(pid, signal);
    }
  }
}

std::vector<std::string> LinuxProcesses::environment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
  return entries;
}

std::string LinuxProcesses::ownExecutablePath() {
  char target[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

}  // namespace vh::os
