// Waiting for windows: the desktop's side of the window change hook.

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

}  // namespace vh::os
