#pragma once
// A hotkey as KDE's shortcut service (org.kde.kglobalaccel) names it: one Qt key code, the key
// (Qt::Key) or-ed with the modifier bits (Qt::KeyboardModifier).

#include <cstdint>
#include <optional>

#include "os/hotkey.h"

namespace vh::os::kwin {

// Nothing for a key outside the hotkey key table or a combination without a key.
std::optional<int32_t> qtKeyCode(const Hotkey& hotkey);

}  // namespace vh::os::kwin
