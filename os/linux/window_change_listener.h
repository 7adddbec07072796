#pragma once
// Notices of the window manager that windows changed, so that a wait for a window ends when
// one appears instead of at the next poll. One connection of its own and one thread that
// sleeps in poll() between events: nothing runs while the desktop is still.

#include <X11/Xlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vh::os::x11 {

class WindowChangeListener {
 public:
  // Listening has begun when this returns; null when the server cannot be reached.
  static std::unique_ptr<WindowChangeListener> start(const std::string& displayName);
  ~WindowChangeListener();
  WindowChangeListener(const WindowChangeListener&) = delete;
  WindowChangeListener& operator=(const WindowChangeListener&) = delete;

  // Grows by one or more at every notice: the client list changed, a window was mapped or
  // moved, or a client window's title, state or desktop changed.
  uint64_t changes();
  // True as soon as changes() differs from `since`; false after `limit` without a notice.
  bool waitForChange(uint64_t since, std::chrono::nanoseconds limit);

 private:
  WindowChangeListener(Display* display, int stopFd);
  void run();
  // Asks for property notices of every managed client window (new ones since the last call).
  void watchClients();
  bool isNotice(const XEvent& event) const;

  Display* display_;
  int stopFd_;
  Atom clientList_, clientListStacking_, name_, legacyName_, state_, desktop_;
  std::mutex mu_;
  std::condition_variable changed_;
  uint64_t changes_ = 0;  // guarded by mu_
  std::thread thread_;
};

}  // namespace vh::os::x11
