// What a window rule asks of a placed window beyond its rectangle: kept on top, minimised or
// maximised. Each is one request to the window, which keeps the placed rectangle as the one it
// returns to.

#include "os/windows/desktop.h"
#include "os/windows/window_handles.h"
#include "os/windows/window_requests.h"

namespace vh::os {

using win::toHwnd;

Result<void> WindowsDesktop::keepAbove(WindowHandle window) {
  return win::setWindowPosition(toHwnd(window), HWND_TOPMOST, Rect{},
                                SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

Result<void> WindowsDesktop::minimise(WindowHandle window) {
  // SW_MINIMIZE would activate the next window in the stacking order, taking the keyboard from
  // whatever the user works in; SW_SHOWMINNOACTIVE activates nothing.
  return win::showWindow(toHwnd(window), SW_SHOWMINNOACTIVE);
}

Result<void> WindowsDesktop::maximise(WindowHandle window) {
  // Windows maximises a window on the monitor that holds most of it, where the placement just
  // put it, and keeps the placed rectangle as its normal one.
  return win::showWindow(toHwnd(window), SW_SHOWMAXIMIZED);
}

}  // namespace vh::os
