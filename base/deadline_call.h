#pragma once
// A call that may block longer than its caller can wait and cannot be interrupted, such as a
// name lookup: it runs on a thread of its own, and the caller waits for it until a deadline.

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>

namespace vh {

// The call's result, or nothing when the deadline came first. A call still running then is
// left to finish alone and its result is dropped, so it must own everything it uses.
template <typename Call>
std::optional<std::invoke_result_t<Call>> callBefore(
    Call call, std::chrono::steady_clock::time_point deadline) {
  using Value = std::invoke_result_t<Call>;
  auto answer = std::make_shared<std::promise<Value>>();
  auto future = answer->get_future();
  std::thread([call = std::move(call), answer] { answer->set_value(call()); }).detach();
  // Waited for in short slices: under MinGW (winpthreads, and Wine) a wait until a steady-clock
  // deadline can miss the answer's wake-up and sleep to the deadline; a slice sees it anyway.
  constexpr auto slice = std::chrono::milliseconds(50);
  for (auto now = std::chrono::steady_clock::now(); now < deadline;
       now = std::chrono::steady_clock::now()) {
    auto wait = std::min<std::chrono::steady_clock::duration>(deadline - now, slice);
    if (future.wait_for(wait) == std::future_status::ready) return future.get();
  }
  if (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
  return future.get();
}

}  // namespace vh
