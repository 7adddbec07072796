#pragma once
// Reaps the children this program starts as soon as they end, so none lingers as a zombie,
// while keeping each one's exit status for whoever holds its handle.

#include <sys/types.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace vh::os {

// One child's end, shared between its handles and the reaper.
struct ChildExit {
  // Held while the child is reaped, so a signal sent by id under it cannot reach a process
  // that took over the id after the child was reaped.
  std::mutex mu;
  std::condition_variable reaped;
  // The status waitpid gave, once reaped.
  std::optional<int> status;
  // Blocks until the child is reaped; its wait status.
  int waitForStatus();
};

// Watches `pid`, a child of this program, and reaps it once it ends. `pidfd` (may be -1) lets
// the watcher sleep until the end; without one (kernels before 5.3) it looks every 50 ms. The
// watcher keeps a duplicate of the descriptor.
void watchChild(pid_t pid, int pidfd, std::shared_ptr<ChildExit> exit);

}  // namespace vh::os
