// Moving windows: placement of the outer rectangle and restoring from minimised, maximised or
// another virtual desktop. Both go through the window manager (EWMH client messages), which
// applies them asynchronously; restoring waits until the window has settled so that a
// placement right after it is not undone, and returns at once for a window that needs nothing.

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "os/linux/desktop.h"
#include "os/linux/x_connection.h"

namespace vh::os {

using namespace x11;

namespace {

constexpr long kNorthWestGravity = 1;
constexpr long kSourcePager = 2;  // requests on the user's behalf, which openbox always honours
constexpr long kStateRemove = 0;
constexpr auto kSettleLimit = std::chrono::milliseconds(1000);
constexpr auto kSettlePoll = std::chrono::milliseconds(20);
constexpr unsigned long kAllDesktops = 0xFFFFFFFF;

struct Extents {
  long left = 0, right = 0, top = 0, bottom = 0;
};

Extents frameExtents(Display* d, Window w) {
  auto values = longProperty(d, w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (!values || values->size() != 4) return {};
  return {static_cast<long>((*values)[0]), static_cast<long>((*values)[1]),
          static_cast<long>((*values)[2]), static_cast<long>((*values)[3])};
}

bool hasAnyState(Display* d, Window w, std::initializer_list<const char*> names) {
  auto states = longProperty(d, w, "_NET_WM_STATE", XA_ATOM);
  if (!states) return false;
  for (const char* name : names)
    if (std::find(states->begin(), states->end(), atom(d, name)) != states->end()) return true;
  return false;
}

bool isMinimisedOrMaximised(Display* d, Window w) {
  return hasAnyState(
      d, w,
      {"_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
}

bool isRestored(Display* d, Window w) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(d, w, &attributes)) return true;  // gone: nothing to wait for
  return attributes.map_state == IsViewable && !isMinimisedOrMaximised(d, w);
}

// The current virtual desktop when the window is on another one, else nothing.
std::optional<unsigned long> desktopToMoveTo(Display* d, Window w) {
  auto current = longProperty(d, DefaultRootWindow(d), "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  auto own = longProperty(d, w, "_NET_WM_DESKTOP", XA_CARDINAL);
  if (!current || current->empty() || !own || own->empty()) return std::nullopt;
  if ((*own)[0] == kAllDesktops || (*own)[0] == (*current)[0]) return std::nullopt;
  return (*current)[0];
}

}  // namespace

Result<void> LinuxDesktop::SetWindowPos(WindowHandle window, WindowHandle, int32_t x, int32_t y,
                                        int32_t width, int32_t height, uint32_t flags) {
  auto d = threadDisplay(displayName_);
  if (!d) return std::unexpected(d.error());
  ErrorTrap trap(*d);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(*d, window, &attributes))
    return failf("SetWindowPos: {}", trap.message());
  // The window manager takes the client size; the frame comes on top of it.
  Extents e = frameExtents(*d, window);
  long clientWidth = std::max(1L, static_cast<long>(width) - e.left - e.right);
  long clientHeight = std::max(1L, static_cast<long>(height) - e.top - e.bottom);
  long present = 0;
  if (!(flags & 0x0002)) present |= 0x3 << 8;  // x, y unless SWP_NOMOVE
  if (!(flags & 0x0001)) present |= 0xC << 8;  // width, height unless SWP_NOSIZE
  sendRootMessage(
      *d, window, "_NET_MOVERESIZE_WINDOW",
      {kNorthWestGravity | present | (kSourcePager << 12), x, y, clientWidth, clientHeight});
  if (trap.failedAfterSync()) return failf("SetWindowPos: {}", trap.message());
  return {};
}

void LinuxDesktop::ShowWindow(WindowHandle window, int command) {
  // Only restoring is needed by the callers; other commands have no effect here.
  if (command != SW_RESTORE) return;
  Display* d = display();
  if (!d) return;
  ErrorTrap trap(d);
  // A window just being mapped is not viewable yet but needs nothing either.
  auto otherDesktop = desktopToMoveTo(d, window);
  if (!otherDesktop && !isMinimisedOrMaximised(d, window)) return;
  // Brought to the user's desktop first: activating a window elsewhere would switch desktops.
  if (otherDesktop)
    sendRootMessage(d, window, "_NET_WM_DESKTOP", {static_cast<long>(*otherDesktop), kSourcePager});
  sendRootMessage(d, window, "_NET_WM_STATE",
                  {kStateRemove, static_cast<long>(atom(d, "_NET_WM_STATE_MAXIMIZED_VERT")),
                   static_cast<long>(atom(d, "_NET_WM_STATE_MAXIMIZED_HORZ")), kSourcePager});
  sendRootMessage(
      d, window, "_NET_WM_STATE",
      {kStateRemove, static_cast<long>(atom(d, "_NET_WM_STATE_HIDDEN")), 0, kSourcePager});
  // Activation also brings a minimised window back, as SW_RESTORE does on Windows.
  sendRootMessage(d, window, "_NET_ACTIVE_WINDOW", {kSourcePager, CurrentTime, 0});

  auto deadline = std::chrono::steady_clock::now() + kSettleLimit;
  while (!isRestored(d, window) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kSettlePoll);
  // The frame's size and extents change a moment after the state; wait until two readings agree.
  auto previous = GetWindowRect(window);
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kSettlePoll);
    auto current = GetWindowRect(window);
    if (!current || !previous || *current == *previous) break;
    previous = current;
  }
}

}  // namespace vh::os
