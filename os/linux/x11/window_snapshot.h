#pragma once
// What a window search reads, kept between searches: the stacking order and every managed
// window's title and owner. The window change listener notes what its notices say has changed;
// a refresh then reads only that, all windows in one batch, so a search on a still desktop
// asks the server nothing about the windows.

#include <X11/Xlib.h>

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "os/desktop.h"

namespace vh::os::x11 {

class WindowSnapshot {
 public:
  // Reads everything at the first refresh.
  explicit WindowSnapshot(Display* display);

  // Notes what a property notice changed: the stacking order, or a client's title or owner.
  // True when it changed one of those.
  bool note(const XPropertyEvent& event);
  // Reads what changed since the last refresh. New windows are watched for property notices
  // before they are read, so a rename in between is not lost.
  void refresh();

  // Whether the window manager publishes a stacking order at all.
  bool listed() const { return listed_; }
  // Every managed window, front to back, with its title and owner.
  std::vector<ListedWindow> windows() const;
  // The owner of a listed window; 0 when unknown.
  ProcessId ownerOf(Window window) const;

 private:
  struct Known {
    std::string title;
    ProcessId pid = 0;
  };
  // Reads the stacking order; starts watching windows that are new and forgets gone ones.
  void readStacking();
  void readTitlesAndOwners();

  Display* display_;
  Atom stacking_, name_, utf8_, pid_;
  bool stackingStale_ = true;
  bool listed_ = false;
  std::vector<Window> order_;  // bottom to top, as the window manager keeps it
  std::unordered_map<Window, Known> known_;
  std::set<Window> staleTitles_, staleOwners_;
};

}  // namespace vh::os::x11
