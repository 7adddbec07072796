#pragma once
// System-wide hotkeys on X11: a passive key grab on the root window per registration, on a
// connection of its own that a listener thread waits on.

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <string_view>

#include "os/hotkey_facility.h"

namespace vh::os {

class X11HotkeyFacility final : public HotkeyFacility {
 public:
  // `displayName` empty: $DISPLAY.
  explicit X11HotkeyFacility(std::string displayName = {});
  Result<std::unique_ptr<HotkeyRegistration>> Register(const Hotkey& hotkey,
                                                       std::function<void()> onPress) override;

 private:
  std::string displayName_;
};

namespace x11 {
// The X keysym for a key of the key table: letters, digits, F1 to F24 and the space bar.
std::optional<KeySym> keysymForKeyName(std::string_view name);
}  // namespace x11

}  // namespace vh::os
