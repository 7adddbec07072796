#pragma once
// Where each window stood when the window manager first listed it, which is when it shows it:
// a connection of its own follows the root's client list on a thread and reads the outer
// rectangle of every window new to it at once, before the program's placement (woken by the
// same notice) can have moved it. Frames themselves are not followed: compositing window
// managers map a frame before they size it, and show it only once it is sized.

#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "tests/x11/support/x_session.h"

namespace vh::x11test {

class FirstFrames {
 public:
  // Watching has begun when this returns.
  FirstFrames();
  ~FirstFrames();
  FirstFrames(const FirstFrames&) = delete;
  FirstFrames& operator=(const FirstFrames&) = delete;

  // The outer rectangle (as outerFrame() reads it) of `client` when it was first listed;
  // nothing when it was not seen.
  std::optional<Geometry> firstOuter(Window client);

 private:
  void run();
  void readNewClients();

  Display* display_;
  int stopFd_;
  std::mutex mu_;
  std::map<Window, Geometry> first_;  // guarded by mu_
  std::thread thread_;
};

}  // namespace vh::x11test
