#pragma once
// System-wide hotkeys on Win32: each registration has a listener thread that owns a message-only
// window, registers the combination for it (RegisterHotKey belongs to the registering thread)
// and turns WM_HOTKEY into notices.

#include <cstdint>
#include <optional>
#include <string_view>

#include "os/hotkey_facility.h"

namespace vh::os {

// Register may be called from any thread.
class WindowsHotkeyFacility final : public HotkeyFacility {
 public:
  Result<std::unique_ptr<HotkeyRegistration>> Register(const Hotkey& hotkey,
                                                       std::function<void()> onPress) override;
};

// The virtual-key code of a key name: the key table's keys by their codes; any other single
// character by its own code, as the hotkey API has always been given it (0 for no key).
// Nothing for a longer name outside the table.
std::optional<uint32_t> virtualKeyOf(std::string_view name);

// The hotkey API's modifier bits.
uint32_t modifierBitsOf(HotkeyModifiers modifiers);

}  // namespace vh::os
