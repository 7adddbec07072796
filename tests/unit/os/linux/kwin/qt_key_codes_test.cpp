/*
 * Checks qtKeyCode, which turns a Hotkey of modifiers and a key name into one 32-bit code, against
 * fixed values, and checks that an empty or unknown key gives no code.
 */
#include "os/linux/kwin/qt_key_codes.h"

#include <gtest/gtest.h>

namespace vh::os::kwin {
namespace {

// The codes Qt gives these combinations (Qt::Key | Qt::KeyboardModifier), which KDE's shortcut
// service stores.
TEST(QtKeyCodes, EachRowOfTheKeyTableAndEachModifierMapsToQtsValue) {
  struct Case {
    Hotkey hotkey;
    int32_t code;
  };
  // The key sits in the low bits and the modifiers in the high byte, e.g. Shift with A gives
  // 0x02000041.
  const std::vector<Case> cases = {
      {{HotkeyModifier::Control | HotkeyModifier::Alt, "K"}, 0x0C00004B},
      {{HotkeyModifier::Shift, "A"}, 0x02000041},
      {{HotkeyModifier::Super, "Z"}, 0x1000005A},
      {{HotkeyModifier::Alt, "7"}, 0x08000037},
      {{{}, "F1"}, 0x01000030},
      {{HotkeyModifier::Control, "F24"}, 0x05000047},
      {{HotkeyModifier::Control | HotkeyModifier::Shift, "Space"}, 0x06000020},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hotkey.key);
    EXPECT_EQ(qtKeyCode(c.hotkey), c.code);
  }
  EXPECT_EQ(qtKeyCode({HotkeyModifier::Control, ""}), std::nullopt);
  EXPECT_EQ(qtKeyCode({HotkeyModifier::Control, "NoSuchKey"}), std::nullopt);
}

}  // namespace
}  // namespace vh::os::kwin
