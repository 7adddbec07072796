/*
 * Starts helper programs found through PATH with all three standard streams on /dev/null. It
 * either leaves a program running while a detached thread reaps it, or waits for it and turns its
 * status into a result.
 */
#include "os/linux/spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace vh::os::freedesktop {

namespace {

Result<pid_t> start(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  // The pointers point into `argv`, so its strings must stay alive until posix_spawnp returns.
  for (const auto& a : argv) pointers.push_back(const_cast<char*>(a.c_str()));
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return std::unexpected(systemError(rc));
  return pid;
}

Result<void> exitStatus(int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  if (WIFEXITED(status)) return failf("exit status {}", WEXITSTATUS(status));
  // Any status that is not a normal exit is reported as the terminating signal's number.
  return failf("signal: {}", WTERMSIG(status));
}

}  // namespace

Result<void> startDetached(const std::vector<std::string>& argv) {
  auto pid = start(argv);
  if (!pid) return std::unexpected(pid.error());
  // Waiting on a separate thread reaps the child once it ends, so it does not stay a zombie.
  std::thread([p = *pid] {
    int status = 0;
    waitpid(p, &status, 0);
  }).detach();
  return {};
}

Result<void> runToCompletion(const std::vector<std::string>& argv) {
  auto pid = start(argv);
  if (!pid) return std::unexpected(pid.error());
  int status = 0;
  // A wait interrupted by a signal is retried, and any other failure is returned.
  while (waitpid(*pid, &status, 0) < 0) {
    if (errno != EINTR) return std::unexpected(systemError(errno));
  }
  return exitStatus(status);
}

}  // namespace vh::os::freedesktop
