#pragma once
// Notices of the window manager that windows changed, so that a wait for a window ends when
// one appears instead of at the next poll, and the windows a search reads, kept up to date from
// the same notices; the windows of launched programs are placed from the same notices before
// they are mapped (placement_before_mapping.h). The same connection hears RandR's notices that
// the screen's outputs or their modes changed. One connection of its own and one thread
// that sleeps in poll() between events: nothing runs while the desktop is still.

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "os/linux/x11/placement_before_mapping.h"
#include "os/linux/x11/window_snapshot.h"

namespace vh::os::x11 {

class WindowChangeListener {
 public:
  // Listening has begun when this returns; null when the server cannot be reached.
  static std::unique_ptr<WindowChangeListener> start(const std::string& displayName);
  ~WindowChangeListener();
  WindowChangeListener(const WindowChangeListener&) = delete;
  WindowChangeListener& operator=(const WindowChangeListener&) = delete;

  // Grows by one or more at every notice: the stacking order changed, a window was mapped or
  // moved, or a client window's title, state, desktop, owner or frame changed.
  uint64_t changes();
  // True as soon as changes() differs from `since`; false after `limit` without a notice.
  bool waitForChange(uint64_t since, std::chrono::nanoseconds limit);

  // Every managed window front to back, as the server has them now: one round trip makes sure
  // every notice sent before it has been read (shared by searches made at the same time), then
  // only what those notices changed is read.
  std::vector<ListedWindow> windows();
  // The owner of a window as last read, without asking the server (a window id is handed out
  // by the connection of the client that made the window, so its owner never changes); 0 when
  // the window has not been read.
  ProcessId knownOwner(Window window);
  // The next top-level window of `pid` is placed at `outer` before it is mapped.
  void expectWindow(ProcessId pid, const Rect& outer);
  // `onChange` runs at every RandR notice, on whichever thread reads the events (the listener's,
  // or a search's), with the events' lock held: it must be brief and must not call the
  // desktop. A later call replaces it; once this returns the old one no longer runs.
  void notifyMonitorChanges(std::function<void()> onChange);

 private:
  WindowChangeListener(Display* display, int stopFd);
  void run();
  // Reads every event that has arrived, brings the snapshot up to date and counts the notices.
  // Called with readMu_ held, by the thread or by a search.
  void absorbEvents();
  bool isNotice(const XEvent& event) const;
  // Whether the event is RandR's; the library's idea of the screen is brought up to date.
  bool isMonitorNotice(XEvent& event) const;
  void tellMonitorChange();

  Display* display_;
  int stopFd_;
  Atom state_, desktop_, extents_;
  int randrEvents_ = -1;               // RandR's first event code; -1 without the extension
  std::mutex readMu_;                  // one reader of the connection's events at a time
  WindowSnapshot snapshot_;            // guarded by readMu_
  PlacementBeforeMapping placement_;   // guarded by readMu_
  std::atomic<uint64_t> searches_{0};  // searches begun
  uint64_t syncedFor_ = 0;  // searches begun before the last round trip; guarded by readMu_
  std::mutex mu_;
  std::condition_variable changed_;
  uint64_t changes_ = 0;        // guarded by mu_
  std::mutex monitorNoticeMu_;  // held while onMonitorChange_ runs
  std::function<void()> onMonitorChange_;
  std::thread thread_;
};

}  // namespace vh::os::x11
