#pragma once
// System-wide hotkeys on X11: a passive key grab on the root window per registration, on a
// connection of its own that a listener thread waits on.

#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "os/hotkey_facility.h"

namespace vh::os {

class X11HotkeyFacility final : public HotkeyFacility {
 public:
  // `displayName` empty: $DISPLAY.
  explicit X11HotkeyFacility(std::string displayName = {});
  Result<std::unique_ptr<HotkeyRegistration>> Register(uint32_t modifiers, uint32_t key,
                                                       std::function<void()> onPress) override;

 private:
  std::string displayName_;
};

namespace x11 {
// The X keysym for a Windows virtual-key code: letters, digits, F1 to F24 and the space bar.
std::optional<KeySym> keysymForVirtualKey(uint32_t key);
}  // namespace x11

}  // namespace vh::os
