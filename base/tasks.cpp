/*
 * Runs each task on its own thread with a shared done flag. start reaps threads whose tasks have
 * ended, and wait joins round after round until the list stays empty.
 */
#include "base/tasks.h"

#include <algorithm>

namespace vh {

void TaskGroup::start(std::function<void()> task) {
  std::vector<Task> finished;
  {
    std::lock_guard lock(mu_);
    // Reap the threads of tasks that have ended, so a long run does not collect them.
    auto ended = std::stable_partition(tasks_.begin(), tasks_.end(),
                                       [](const Task& t) { return !t.done->load(); });
    std::move(ended, tasks_.end(), std::back_inserter(finished));
    tasks_.erase(ended, tasks_.end());

    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([task = std::move(task), done] {
      task();
      done->store(true);
    });
    tasks_.push_back(Task{std::move(thread), std::move(done)});
  }
  // Reaped threads are joined after the lock is released, so joining a thread that is still
  // exiting does not block other callers.
  for (auto& t : finished) t.thread.join();
}

void TaskGroup::wait() {
  for (;;) {
    std::vector<Task> all;
    {
      std::lock_guard lock(mu_);
      // Swapping the list out under the lock sends tasks started during the joins to a fresh list,
      // which the next round picks up.
      all.swap(tasks_);
    }
    if (all.empty()) return;
    for (auto& t : all) t.thread.join();
  }
}

size_t TaskGroup::running() const {
  std::lock_guard lock(mu_);
  return static_cast<size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return !t.done->load(); }));
}

}  // namespace vh
