#pragma once
// The system's notices that top-level windows changed (made, shown, renamed, moved or resized), so
// that a wait for a window ends when one appears instead of at the next poll, and a window that
// moves itself after its placement is seen at once. One thread of its own with the hooks and a
// message loop; it sleeps while nothing arrives.
//
// The system reports every pointer move as a location change, so the hooks are set only while
// somebody asks: the first question after a quiet spell sets them (and returns once they are
// set), and they are removed after a spell without questions and without waiters.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "os/windows/win32.h"

namespace vh::os::win {

class WindowChangeHook {
 public:
  // How long the hooks stay set after the last question, unless told otherwise.
  static constexpr std::chrono::milliseconds defaultQuietSpell{30000};

  // The thread runs when this returns.
  static std::unique_ptr<WindowChangeHook> start(
      std::chrono::milliseconds quietSpell = defaultQuietSpell);
  ~WindowChangeHook();
  WindowChangeHook(const WindowChangeHook&) = delete;
  WindowChangeHook& operator=(const WindowChangeHook&) = delete;

  // Grows by one or more at every notice.
  uint64_t changes();
  // True as soon as changes() differs from `since`; false after `limit` without a notice.
  bool waitForChange(uint64_t since, std::chrono::nanoseconds limit);
  // Whether the hooks are set now.
  bool listening();

 private:
  explicit WindowChangeHook(std::chrono::milliseconds quietSpell) : quietSpell_(quietSpell) {}
  void run(std::promise<void>& started);
  // Sets the hooks unless they are, noting the question's time; false when they cannot be set.
  bool arm();
  // On the thread: removes the hooks after a quiet spell; gives how long until the next check.
  DWORD disarmIfQuiet();
  void setHooks();
  void removeHooks();
  static void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                               DWORD, DWORD);

  const std::chrono::milliseconds quietSpell_;
  DWORD threadId_ = 0;
  std::thread thread_;
  std::atomic<bool> armed_{false};
  std::atomic<bool> unavailable_{false};  // the system refused the hooks
  std::atomic<int64_t> lastQuestion_{0};  // steady clock ticks
  std::atomic<int> waiters_{0};
  std::mutex mu_;
  std::condition_variable changed_;  // a change or the hooks set
  uint64_t changes_ = 0;             // under mu_
  bool armRequested_ = false;        // under mu_
  HWINEVENTHOOK hooks_[2] = {};      // the thread's own
};

}  // namespace vh::os::win
