#include "os/linux/process/child_reaper.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <thread>
#include <vector>

#include "os/linux/unique_fd.h"

namespace vh::os {
namespace {

struct Watched {
  pid_t pid;
  UniqueFd pidfd;
  std::shared_ptr<ChildExit> exit;
};

// One thread for every child: it sleeps in poll on the children's pidfds and a wake-up
// descriptor that tells it a new child joined.
class Reaper {
 public:
  Reaper() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    std::thread([this] { run(); }).detach();
  }

  void add(pid_t pid, int pidfd, std::shared_ptr<ChildExit> exit) {
    UniqueFd own(pidfd >= 0 ? ::fcntl(pidfd, F_DUPFD_CLOEXEC, 0) : -1);
    {
      std::lock_guard lock(mu_);
      joining_.push_back({pid, std::move(own), std::move(exit)});
    }
    uint64_t one = 1;
    (void)!::write(wake_.get(), &one, sizeof one);
  }

 private:
  void run() {
    std::vector<Watched> children;
    std::vector<pollfd> fds;
    for (;;) {
      {
        std::lock_guard lock(mu_);
        for (auto& child : joining_) children.push_back(std::move(child));
        joining_.clear();
      }
      std::erase_if(children, [](Watched& child) { return reaped(child); });

      fds.assign(1, pollfd{wake_.get(), POLLIN, 0});
      bool someWithoutPidfd = false;
      for (const auto& child : children) {
        if (child.pidfd)
          fds.push_back({child.pidfd.get(), POLLIN, 0});
        else
          someWithoutPidfd = true;
      }
      if (::poll(fds.data(), fds.size(), someWithoutPidfd ? 50 : -1) > 0 && fds[0].revents) {
        uint64_t count = 0;
        (void)!::read(wake_.get(), &count, sizeof count);
      }
    }
  }

  // Reaps the child if it has ended; true once it is reaped (or is no child of ours any more).
  static bool reaped(Watched& child) {
    std::lock_guard lock(child.exit->mu);
    int status = 0;
    pid_t r = ::waitpid(child.pid, &status, WNOHANG);
    if (r == 0 || (r < 0 && errno == EINTR)) return false;
    // ECHILD: someone else reaped it; its status is lost, so it reads as a plain end.
    child.exit->status = r == child.pid ? status : 0;
    child.exit->reaped.notify_all();
    return true;
  }

  UniqueFd wake_;
  std::mutex mu_;
  std::vector<Watched> joining_;
};

Reaper& reaper() {
  // Never destroyed: its thread runs until the program ends.
  static Reaper* instance = new Reaper();
  return *instance;
}

}  // namespace

int ChildExit::waitForStatus() {
  std::unique_lock lock(mu);
  reaped.wait(lock, [this] { return status.has_value(); });
  return *status;
}

void watchChild(pid_t pid, int pidfd, std::shared_ptr<ChildExit> exit) {
  reaper().add(pid, pidfd, std::move(exit));
}

}  // namespace vh::os
