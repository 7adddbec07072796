#pragma once
// Detached background tasks that an owner can wait for when it is destroyed, so no task ever
// touches a destroyed object. Waiting joins the threads, so a task's thread-exit clean-up
// (thread-local connections, for example) has finished too when wait() returns.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vh {

class TaskGroup {
 public:
  TaskGroup() = default;
  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;
  ~TaskGroup() { wait(); }

  // Runs the task on a new thread.
  void start(std::function<void()> task);
  // Blocks until every started task, including tasks started meanwhile, has ended. Must not be
  // called from one of the group's own tasks.
  void wait();
  size_t running() const;

 private:
  struct Task {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  mutable std::mutex mu_;
  std::vector<Task> tasks_;
};

}  // namespace vh
