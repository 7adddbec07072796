/*
 * Moves work onto the GTK thread: postToMain wraps the function on the heap for a one-shot GLib
 * source, and runOnMain posts it with a shared waiter and blocks on its condition variable.
 * markMainThread must run first, so that calls made on the GTK thread itself run inline rather
 * than waiting on the loop they would block.
 */
#include "app/gtk/main_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <glib.h>

namespace vh::gtk {
namespace {

std::atomic<bool> loopEnded{false};
std::thread::id mainThread;

gboolean runPosted(gpointer data) {
  // Owning the heap copy here frees it after its single run.
  std::unique_ptr<std::function<void()>> fn(static_cast<std::function<void()>*>(data));
  (*fn)();
  return G_SOURCE_REMOVE;
}

struct Waiter {
  std::mutex mu;
  std::condition_variable done;
  bool finished = false;
};

}  // namespace

void postToMain(std::function<void()> fn) {
  g_main_context_invoke(nullptr, runPosted, new std::function<void()>(std::move(fn)));
}

bool runOnMain(const std::function<void()>& fn) {
  if (std::this_thread::get_id() == mainThread) {
    fn();
    return true;
  }
  if (loopEnded.load()) return false;
  // Shared, so the posted callback can still signal after this caller has given up and returned.
  auto waiter = std::make_shared<Waiter>();
  postToMain([waiter, &fn] {
    fn();
    std::lock_guard lock(waiter->mu);
    waiter->finished = true;
    waiter->done.notify_all();
  });
  std::unique_lock lock(waiter->mu);
  // The loop may end with this call still queued; check now and then so the caller is freed.
  while (!waiter->done.wait_for(lock, std::chrono::milliseconds(200),
                                [&] { return waiter->finished; })) {
    if (loopEnded.load()) return false;
  }
  return true;
}

void markMainThread() {
  mainThread = std::this_thread::get_id();
}

void markMainLoopEnded() {
  loopEnded.store(true);
}

}  // namespace vh::gtk
