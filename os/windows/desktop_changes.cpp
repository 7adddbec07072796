// Waiting for windows and hearing of display changes: the desktop's side of the window change
// hook and of the display change window.

#include "os/windows/desktop.h"

namespace vh::os {

win::WindowChangeHook& WindowsDesktop::hook() {
  std::call_once(hookStarted_, [this] { hook_ = win::WindowChangeHook::start(); });
  return *hook_;
}

uint64_t WindowsDesktop::windowChanges() {
  return hook().changes();
}

bool WindowsDesktop::waitForWindowChange(Clock&, uint64_t since, std::chrono::nanoseconds limit) {
  return hook().waitForChange(since, limit);
}

void WindowsDesktop::notifyMonitorChanges(std::function<void()> onChange) {
  std::lock_guard lock(displayNoticesMu_);
  // The old window's thread has ended once it is gone, so its callback no longer runs.
  displayChanges_.reset();
  if (onChange) displayChanges_ = win::DisplayChangeWindow::start(std::move(onChange));
}

}  // namespace vh::os
