#pragma once
// Detached background tasks that an owner can wait for when it is destroyed, so no task ever
// touches a destroyed object.

#include <condition_variable>
#include <functional>
#include <mutex>

namespace vh {

class TaskGroup {
 public:
  TaskGroup() = default;
  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;
  ~TaskGroup() { wait(); }

  // Runs the task on a new thread.
  void start(std::function<void()> task);
  // Blocks until every started task has ended.
  void wait();
  size_t running() const;

 private:
  mutable std::mutex mu_;
  std::condition_variable idle_;
  size_t running_ = 0;
};

}  // namespace vh
