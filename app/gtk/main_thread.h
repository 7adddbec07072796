#pragma once
// Hands work to the GTK thread. Every GTK and WebKit call happens there; page calls, start-up and
// the host's tasks run elsewhere and come here for anything that touches the window.

#include <functional>
#include <optional>
#include <type_traits>

namespace vh::gtk {

// Records the calling thread as the GTK thread; called once before the window is built.
void markMainThread();

// Queues the function on the GTK thread's loop and returns at once.
void postToMain(std::function<void()> fn);

// Runs the function on the GTK thread and waits for it (at once when already there). Gives false
// when the loop ended before the function could run.
bool runOnMain(const std::function<void()>& fn);

// Like runOnMain, with the function's result; nothing when the loop ended first.
template <class Fn, class T = std::invoke_result_t<Fn>>
std::optional<T> callOnMain(Fn&& fn) {
  std::optional<T> result;
  if (!runOnMain([&] { result = fn(); })) return std::nullopt;
  return result;
}

// Called once the GTK loop has returned: waiting callers give up instead of waiting forever.
void markMainLoopEnded();

}  // namespace vh::gtk
