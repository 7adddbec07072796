#pragma once
// System-wide hotkeys on Win32: each registration has a listener thread that owns a message-only
// window, registers the combination for it (RegisterHotKey belongs to the registering thread)
// and turns WM_HOTKEY into notices.

#include "os/hotkey_facility.h"

namespace vh::os {

// Register may be called from any thread.
class WindowsHotkeyFacility final : public HotkeyFacility {
 public:
  Result<std::unique_ptr<HotkeyRegistration>> Register(uint32_t modifiers, uint32_t key,
                                                       std::function<void()> onPress) override;
};

}  // namespace vh::os
