/*
 * Keeps two tables: expected_ maps a process to its target rectangle and deadline, and watched_
 * maps each candidate window to its placement state. expect() fills the first and looks for
 * windows the process made already, while note() routes the connection's events. New windows come
 * from CreateNotify, and a watched window is placed again when its frame extents, its hints or its
 * position change. All of a process's entries are cleared once one of its windows is mapped or
 * reparented. Every placement goes through place(), which acts only on an unmapped child of the
 * root and only up to the placement cap.
 */
#include "os/linux/x11/placement_before_mapping.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>

#include <algorithm>
#include <vector>

#include "os/linux/x11/window_properties.h"
#include "os/linux/x11/x_connection.h"

namespace vh::os::x11 {

namespace {

// As long as the engine's own search for the window.
constexpr auto kExpectationLimit = std::chrono::seconds(15);
// A program that keeps moving its unmapped window wins after this many placements.
constexpr int kMaxPlacements = 4;

}  // namespace

PlacementBeforeMapping::ClientSize PlacementBeforeMapping::clientSize(const Rect& outer,
                                                                      const FrameExtents& e) {
  // Each side stays at least 1 because X rejects zero sizes; an outer 800x600 with extents 2, 2,
  // 30 and 2 gives 796x568.
  return {static_cast<unsigned int>(std::max(1L, outer.width() - e.left - e.right)),
          static_cast<unsigned int>(std::max(1L, outer.height() - e.top - e.bottom))};
}

PlacementBeforeMapping::PlacementBeforeMapping(Display* display)
    : display_(display), extentsAtom_(atom(display, "_NET_FRAME_EXTENTS")) {}

void PlacementBeforeMapping::expect(ProcessId pid, const Rect& outer) {
  // A repeated call for the same pid replaces the rectangle and restarts the limit.
  forgetExpired();
  expected_[pid] = {outer, std::chrono::steady_clock::now() + kExpectationLimit};
  // Only guessed until a frame has been read, either from the window manager's answer or from a
  // successful guess.
  if (!extentsSeen_) guessExtents();
  watchExisting(pid, outer);
}

void PlacementBeforeMapping::guessExtents() {
  ErrorTrap trap(display_);
  auto active =
      longProperty(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  // No active window leaves extentsSeen_ false, so the next expect() tries the guess again.
  if (!active || active->empty() || (*active)[0] == 0) return;
  auto e = longProperty(display_, (*active)[0], "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (!e || e->size() < 4) return;
  lastExtents_ = {static_cast<long>((*e)[0]), static_cast<long>((*e)[1]),
                  static_cast<long>((*e)[2]), static_cast<long>((*e)[3])};
  extentsSeen_ = true;
}

void PlacementBeforeMapping::watchExisting(ProcessId pid, const Rect& outer) {
  // Every window id carries its client's resource base: one query names the clients of the
  // process, and the root's children from them are this process's top-level windows.
  const uint32_t mask = xcb_get_setup(xcbOf(display_))->resource_id_mask;
  std::vector<Window> bases;
  {
    auto extensionLock = lockExtensionState();
    // Client 0 with the PID mask asks for the PID of every client.
    XResClientIdSpec all{0, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* ids = nullptr;
    // Without this answer nothing existing is watched; windows made later still arrive through
    // CreateNotify.
    if (XResQueryClientIds(display_, 1, &all, &count, &ids) != Success) return;
    for (long i = 0; i < count; ++i)
      if (XResGetClientPid(&ids[i]) == static_cast<pid_t>(pid))
        bases.push_back(ids[i].spec.client & ~static_cast<Window>(mask));
    XResClientIdsDestroy(count, ids);
  }
  if (bases.empty()) return;
  ErrorTrap trap(display_);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return;
  std::vector<Window> tops(children, children + count);
  if (children) XFree(children);
  for (Window w : tops) {
    if (std::find(bases.begin(), bases.end(), w & ~static_cast<Window>(mask)) == bases.end())
      continue;
    XWindowAttributes attributes{};
    // Override-redirect windows never go through the window manager, so only plain unmapped
    // input-output windows are taken.
    if (!XGetWindowAttributes(display_, w, &attributes) || attributes.override_redirect ||
        attributes.map_state != IsUnmapped || attributes.c_class != InputOutput)
      continue;
    watch(w, pid, outer);
  }
}

bool PlacementBeforeMapping::note(const XEvent& event) {
  // Returns at once while no program is expected or watched.
  if (expected_.empty() && watched_.empty()) return false;
  switch (event.type) {
    case CreateNotify:
      return noteCreated(event.xcreatewindow);
    case PropertyNotify:
      return noteProperty(event.xproperty);
    case ConfigureNotify:
      return noteConfigured(event.xconfigure);
    case MapNotify:
      return noteTaken(event.xmap.window);
    case ReparentNotify:
      return noteTaken(event.xreparent.window);
    case DestroyNotify:
      // The expectation stays, so the process's next window is still placed.
      watched_.erase(event.xdestroywindow.window);
      return false;
    default:
      return false;
  }
}

bool PlacementBeforeMapping::noteCreated(const XCreateWindowEvent& event) {
  forgetExpired();
  // Only direct children of the root that the window manager will manage qualify.
  if (expected_.empty() || event.override_redirect || event.parent != DefaultRootWindow(display_))
    return false;
  ProcessId pid = pidFromServer(display_, event.window);
  auto expected = expected_.find(pid);
  if (expected == expected_.end()) return false;
  watch(event.window, pid, expected->second.outer);
  return true;
}

void PlacementBeforeMapping::watch(Window window, ProcessId pid, const Rect& outer) {
  // Toolkits make hidden helper windows too; each gets the place until one is mapped.
  Watched& watched = watched_[window];
  watched.pid = pid;
  watched.outer = outer;
  ErrorTrap trap(display_);  // the window may be gone already
  XSelectInput(display_, window, PropertyChangeMask);
  // The answer arrives as a _NET_FRAME_EXTENTS change, which the PropertyChangeMask selected just
  // before delivers to noteProperty.
  sendRootMessage(display_, window, "_NET_REQUEST_FRAME_EXTENTS", {});
  place(window, watched);
}

bool PlacementBeforeMapping::noteProperty(const XPropertyEvent& event) {
  auto it = watched_.find(event.window);
  if (it == watched_.end()) return false;
  Watched& watched = it->second;
  // Fresh extents also become the guess for later windows; a 30-pixel title bar that replaces a
  // guess of 0 shrinks the client height by 30 and calls for a new placement.
  if (event.atom == extentsAtom_) {
    auto e = longProperty(display_, event.window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (!e || e->size() < 4) return false;
    extentsSeen_ = true;
    watched.extents = lastExtents_ =
        FrameExtents{static_cast<long>((*e)[0]), static_cast<long>((*e)[1]),
                     static_cast<long>((*e)[2]), static_cast<long>((*e)[3])};
    // The size set before the frame was known leaves the frame's share too big or small.
    if (clientSize(watched.outer, *watched.extents) == watched.size) return false;
  } else if (event.atom != XA_WM_NORMAL_HINTS || hintsAskForPlace(event.window)) {
    return false;
  }
  // Reached on extents that change the client size, or on hints that dropped the user's position
  // or size.
  place(event.window, watched);
  return true;
}

// Only the position is checked: a program may round its size (to character cells, say).
bool PlacementBeforeMapping::noteConfigured(const XConfigureEvent& event) {
  auto it = watched_.find(event.window);
  if (it == watched_.end()) return false;
  const Rect& outer = it->second.outer;
  if (event.x == outer.Left && event.y == outer.Top) return false;
  // A move made by the program counts toward kMaxPlacements, so it wins after the fourth
  // placement.
  place(event.window, it->second);
  return true;
}

bool PlacementBeforeMapping::noteTaken(Window window) {
  auto it = watched_.find(window);
  if (it == watched_.end()) return false;
  ProcessId pid = it->second.pid;
  expected_.erase(pid);
  // Erasing the rest also stops the watch on the process's hidden helper windows.
  std::erase_if(watched_, [&](const auto& entry) { return entry.second.pid == pid; });
  return true;
}

bool PlacementBeforeMapping::hintsAskForPlace(Window window) {
  ErrorTrap trap(display_);
  XSizeHints hints{};
  long supplied = 0;
  // When the read fails, the trap's result is returned, so a window with unreadable hints is left
  // alone.
  if (!XGetWMNormalHints(display_, window, &hints, &supplied)) return trap.failed();
  // Both user flags must remain; a program that cleared either one is placed again.
  return (hints.flags & (USPosition | USSize)) == (USPosition | USSize);
}

bool PlacementBeforeMapping::stillUnmappedOnRoot(Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsUnmapped)
    return false;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return false;
  if (children) XFree(children);
  // After reparenting, the parent is the frame, not the root, so a window already taken reads as
  // false.
  return parent == root;
}

void PlacementBeforeMapping::place(Window window, Watched& watched) {
  if (watched.placements >= kMaxPlacements) return;
  ErrorTrap trap(display_);
  // Notices read late: a window the window manager has already taken is its to place (moving
  // it now would move the client within its frame).
  if (!stillUnmappedOnRoot(window)) return;
  ++watched.placements;
  // Until the window manager answers for this window, the last frame seen elsewhere sizes it.
  ClientSize size = clientSize(watched.outer, watched.extents.value_or(lastExtents_));
  watched.size = size;
  XSizeHints hints{};
  long supplied = 0;
  // The result is ignored: without hints, the zeroed struct supplies only the flags set below.
  XGetWMNormalHints(display_, window, &hints, &supplied);
  // The program's limits and increments stay; the position and size become the user's, and
  // north-west gravity puts the frame's corner at the position.
  hints.flags |= USPosition | USSize | PPosition | PSize | PWinGravity;
  hints.x = watched.outer.Left;
  hints.y = watched.outer.Top;
  hints.width = static_cast<int>(size.width);
  hints.height = static_cast<int>(size.height);
  hints.win_gravity = NorthWestGravity;
  XSetWMNormalHints(display_, window, &hints);
  XMoveResizeWindow(display_, window, watched.outer.Left, watched.outer.Top, size.width,
                    size.height);
  // Flushed so that the requests go out now, before the listener sleeps in poll().
  XFlush(display_);
}

void PlacementBeforeMapping::forgetExpired() {
  auto now = std::chrono::steady_clock::now();
  std::erase_if(expected_, [&](const auto& entry) { return entry.second.until <= now; });
  // Watched windows go with their process's expectation, so no watch outlives the time limit.
  std::erase_if(watched_, [&](const auto& entry) { return !expected_.count(entry.second.pid); });
}

}  // namespace vh::os::x11
