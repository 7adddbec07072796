#pragma once
// Placement told before a window exists: the launched program's top-level window is placed
// between its creation and its mapping, so the window manager maps it where it belongs and the
// first frame the user sees is in place.
//
// The root's CreateNotify tells of every new top-level window; its owner comes from the X
// server (X-Resource: _NET_WM_PID is usually written after the window is made). A window of an
// expected process gets the outer rectangle's position (with north-west gravity the window
// manager puts the frame's corner there), the client size the frame leaves, and
// WM_NORMAL_HINTS saying the user asked for both, which window managers honour instead of
// their own placement. The frame is not known before mapping: the window manager is asked
// for it (_NET_REQUEST_FRAME_EXTENTS) and the size is set again when it answers. A program
// that rewrites its hints or moves its window before mapping it is given the place again.
// A window stops being watched once the window manager takes it (reparents or maps it); a
// process's expectation ends with its first window taken, or after a time limit.
//
// Runs on the window change listener's connection, fed with its events under its read lock.

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <unordered_map>

#include "os/linux/x11/x_batch.h"
#include "os/types.h"

namespace vh::os::x11 {

class PlacementBeforeMapping {
 public:
  explicit PlacementBeforeMapping(Display* display);

  // The next top-level window of `pid` should stand with its outer rectangle at `outer`.
  void expect(ProcessId pid, const Rect& outer);
  // Feeds one event of the root's substructure or of a watched window. True when a window of
  // an expected process was given its place or taken by the window manager.
  bool note(const XEvent& event);

 private:
  struct Expected {
    Rect outer;
    std::chrono::steady_clock::time_point until;
  };
  struct ClientSize {
    unsigned int width = 0, height = 0;
    bool operator==(const ClientSize&) const = default;
  };
  struct Watched {
    ProcessId pid = 0;
    Rect outer;
    std::optional<FrameExtents> extents;
    ClientSize size;  // as last set
    int placements = 0;
  };
  static ClientSize clientSize(const Rect& outer, const FrameExtents& e);

  bool noteCreated(const XCreateWindowEvent& event);
  // Starts watching a new top-level window of an expected process and places it.
  void watch(Window window, ProcessId pid, const Rect& outer);
  // The process may have made its window before it was expected: its unmapped top-level
  // windows are placed at once.
  void watchExisting(ProcessId pid, const Rect& outer);
  // Before any frame was seen, the frame of the window in front is the best guess.
  void guessExtents();
  bool noteProperty(const XPropertyEvent& event);
  bool noteConfigured(const XConfigureEvent& event);
  bool noteTaken(Window window);
  // Moves and sizes the unmapped window and writes its hints.
  void place(Window window, Watched& watched);
  bool stillUnmappedOnRoot(Window window);
  // Whether the window's hints still give the position and size as the user's (or it is gone).
  bool hintsAskForPlace(Window window);
  void forgetExpired();

  Display* display_;
  Atom extentsAtom_;
  std::unordered_map<ProcessId, Expected> expected_;
  std::unordered_map<Window, Watched> watched_;
  // The frame of the last window the window manager described: the guess for a new window
  // until the window manager answers for it.
  FrameExtents lastExtents_;
  bool extentsSeen_ = false;
};

}  // namespace vh::os::x11
