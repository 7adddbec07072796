#include "os/windows/window_facts.h"

#include <algorithm>

namespace vh::os::win {

namespace {

// How far `outer` lies beyond `inner`, never below 0.
int64_t border(int32_t outer, int32_t inner) {
  return std::max<int64_t>(0, int64_t{outer} - inner);
}

// Wraps around in 32 bits like the rule's own edges (Rect::atCorner), instead of overflowing.
int32_t wrapped(int64_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace

Rect windowRectForFrame(const Rect& frame, const Rect& windowRect, const Rect& visibleFrame) {
  return {wrapped(frame.Left - border(visibleFrame.Left, windowRect.Left)),
          wrapped(frame.Top - border(visibleFrame.Top, windowRect.Top)),
          wrapped(frame.Right + border(windowRect.Right, visibleFrame.Right)),
          wrapped(frame.Bottom + border(windowRect.Bottom, visibleFrame.Bottom))};
}

WindowState windowStateFrom(bool visible, uint32_t cloakReasons, bool iconic) {
  if (!visible) return WindowState::hiddenBySystem;
  if (cloakReasons & cloakedByApp) return WindowState::hiddenBySystem;
  if (cloakReasons != 0) return WindowState::onOtherDesktop;
  // A minimised window stays visible to IsWindowVisible, parked at (-32000, -32000).
  return iconic ? WindowState::minimised : WindowState::shown;
}

}  // namespace vh::os::win
