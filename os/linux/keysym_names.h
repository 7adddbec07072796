#pragma once
// The keysym names (xkbcommon's, as X11 spells them) of the keys a hotkey may name: what sway's
// bindsym and GNOME Shell's accelerators read.

#include <string>
#include <string_view>

namespace vh::os {

// "a".."z", "0".."9", "F1".."F24", "space"; empty for a name outside the key table.
std::string keysymName(std::string_view keyName);

}  // namespace vh::os
