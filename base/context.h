#pragma once
// A cancellation context: once cancelled it stays done and says why.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace vh {

class Context {
 public:
  // A context that never ends unless cancelled.
  static std::shared_ptr<Context> background() { return std::make_shared<Context>(); }

  bool done() const { return done_.load(std::memory_order_acquire); }
  // Why the context ended ("context canceled"), or empty while it runs.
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
