#pragma once
// A cancellation token: once cancelled it stays done and says why. (The page calls a workspace
// a "context"; in the code that word means only a workspace.)

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace vh {

class Cancellation {
 public:
  // A token that never ends unless cancelled.
  static std::shared_ptr<Cancellation> background() { return std::make_shared<Cancellation>(); }

  bool done() const { return done_.load(std::memory_order_acquire); }
  // Why the token ended ("context canceled"), or empty while it runs.
  std::string err() const {
    std::lock_guard lock(mu_);
    return reason_;
  }
  void cancel(std::string reason = "context canceled") {
    std::lock_guard lock(mu_);
    if (done_.load()) return;
    reason_ = std::move(reason);
    done_.store(true, std::memory_order_release);
  }

 private:
  mutable std::mutex mu_;
  std::string reason_;
  std::atomic<bool> done_{false};
};

}  // namespace vh
