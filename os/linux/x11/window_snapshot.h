#pragma once
// What a window search reads, kept between searches: the managed windows in stacking order and
// each one's title and owner. Which windows are managed comes from what the window manager
// keeps up to date (window_order.h): its stacking order, its client list, or, when it publishes
// neither, the root's children that carry WM_STATE (or hold a client that does, inside a
// frame). The window change listener notes what its notices say has changed;
// a refresh then reads only that, all windows in one batch, so a search on a still desktop
// asks the server nothing about the windows.

#include <X11/Xlib.h>

#include <optional>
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

  // Notes what a property notice changed: the stacking order or client list, or a client's
  // title or owner. True when it changed one of those.
  bool note(const XPropertyEvent& event);
  // Notes a change among the root's children (mapped, unmapped, reparented, destroyed); it
  // changes the managed windows only when they are read from WM_STATE. True when it does.
  bool noteStructure(const XEvent& event);
  // Reads what changed since the last refresh. New windows are watched for property notices
  // before they are read, so a rename in between is not lost.
  void refresh();

  // Every managed window, front to back, with its title and owner.
  std::vector<ListedWindow> windows() const;
  // The owner of a listed window; 0 when unknown.
  ProcessId ownerOf(Window window) const;

 private:
  struct Known {
    std::string title;
    ProcessId pid = 0;
  };
  // Reads the managed windows; starts watching windows that are new and forgets gone ones.
  void readOrder();
  // The managed windows bottom to top as the window manager publishes them; nothing when it
  // publishes no list.
  std::optional<std::vector<unsigned long>> publishedOrder();
  void readTitlesAndOwners();

  Display* display_;
  Atom stacking_, clientList_, name_, utf8_, pid_;
  bool orderStale_ = true;
  // Read from WM_STATE: no window manager list to follow.
  bool fromWmState_ = false;
  std::vector<Window> order_;  // bottom to top, as the window manager keeps it
  std::unordered_map<Window, Known> known_;
  std::set<Window> staleTitles_, staleOwners_;
};

}  // namespace vh::os::x11
