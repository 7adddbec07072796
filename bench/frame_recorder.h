#pragma once
// The separate X client of the placement benchmarks: records, for every new top-level frame,
// when it was mapped and when it last moved or changed size, so that a window's misplaced time
// is the time between the two (0 when it was placed before it was mapped).

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/x11/support/x_session.h"

namespace vh::bench {

using Ms = std::chrono::duration<double, std::milli>;
using SteadyTime = std::chrono::steady_clock::time_point;
using x11test::Geometry;

// The separate X client: map time and last change of geometry of every frame created while it
// records.
class FrameRecorder {
 public:
  FrameRecorder() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw std::runtime_error("the recorder cannot open the display");
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
    thread_ = std::thread([this] { run(); });
  }
  ~FrameRecorder() {
    stop_ = true;
    thread_.join();
    XCloseDisplay(display_);
  }
  // Per frame mapped while recording: last geometry change minus map time, at least 0.
  // With VORNHALL_BENCH_TRACE set, also prints every frame's events relative to its map (times
  // of maps and creations from the start of recording): each geometry change and each request
  // about its client sent to the root (the placements, restores).
  std::vector<double> misplacedTimes() {
    if (trace_) printTrace();
    std::lock_guard lock(mu_);
    std::vector<double> times;
    for (const auto& [frame, f] : frames_)
      if (f.mapped != SteadyTime{})
        times.push_back(std::max(0.0, Ms(f.lastMove - f.mapped).count()));
    return times;
  }

 private:
  struct Frame {
    SteadyTime mapped{}, lastMove{};
    Geometry geometry;
    std::vector<std::pair<SteadyTime, std::string>> events;
  };
  void printTrace() {
    std::lock_guard lock(mu_);
    for (const auto& [frame, f] : frames_) {
      // Client windows are created on the root too; the window manager is asked to show each
      // one at about that time.
      if (f.mapped == SteadyTime{}) {
        if (!f.events.empty())
          std::printf("client 0x%lx created at %.1f\n", frame,
                      Ms(f.events.front().first - started_).count());
        continue;
      }
      std::printf("frame 0x%lx mapped at %.1f, misplaced %.1f ms:", frame,
                  Ms(f.mapped - started_).count(),
                  std::max(0.0, Ms(f.lastMove - f.mapped).count()));
      for (const auto& [at, what] : f.events)
        std::printf(" [%+.1f %s]", Ms(at - f.mapped).count(), what.c_str());
      std::printf("\n");
    }
  }
  std::string describe(const Geometry& g) {
    return std::to_string(g.x) + "," + std::to_string(g.y) + " " + std::to_string(g.width) + "x" +
           std::to_string(g.height);
  }
  void run() {
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    while (!stop_) {
      if (XPending(display_) == 0) {
        ::poll(&fd, 1, 20);
        continue;
      }
      XEvent e;
      XNextEvent(display_, &e);
      auto now = std::chrono::steady_clock::now();
      std::lock_guard lock(mu_);
      if (e.type == CreateNotify) {
        Frame& f = frames_[e.xcreatewindow.window];
        f.geometry = {e.xcreatewindow.x, e.xcreatewindow.y, e.xcreatewindow.width,
                      e.xcreatewindow.height};
        f.lastMove = now;
        f.events.emplace_back(now, "create " + describe(f.geometry));
      } else if (e.type == MapNotify) {
        auto it = frames_.find(e.xmap.window);
        if (it != frames_.end() && it->second.mapped == SteadyTime{}) {
          it->second.mapped = now;
          it->second.events.emplace_back(now, "map");
        }
      } else if (e.type == ReparentNotify) {
        clientFrames_[e.xreparent.window] = e.xreparent.parent;
      } else if (e.type == ClientMessage && trace_) {
        // Named at once (a round trip) only when tracing, not to slow the recording.
        auto frame = clientFrames_.find(e.xclient.window);
        auto it = frame == clientFrames_.end() ? frames_.end() : frames_.find(frame->second);
        if (it != frames_.end()) {
          char* name = XGetAtomName(display_, e.xclient.message_type);
          it->second.events.emplace_back(now, name ? name : "?");
          if (name) XFree(name);
        }
      } else if (e.type == ConfigureNotify) {
        auto it = frames_.find(e.xconfigure.window);
        Geometry g{e.xconfigure.x, e.xconfigure.y, e.xconfigure.width, e.xconfigure.height};
        if (it != frames_.end() && !(it->second.geometry == g)) {
          it->second.geometry = g;
          it->second.lastMove = now;
          it->second.events.emplace_back(now, "move " + describe(g));
        }
      }
    }
  }

  Display* display_;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::map<Window, Frame> frames_;
  std::map<Window, Window> clientFrames_;
  SteadyTime started_ = std::chrono::steady_clock::now();
  const bool trace_ = std::getenv("VORNHALL_BENCH_TRACE") != nullptr;
  std::thread thread_;
};

}  // namespace vh::bench
