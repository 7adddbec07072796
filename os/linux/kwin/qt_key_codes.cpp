/*
 * Turns a hotkey into the single integer KDE's shortcut service compares: a Qt key value derived
 * from the key's row and position, or-ed with one bit for each modifier held.
 */
#include "os/linux/kwin/qt_key_codes.h"

namespace vh::os::kwin {

namespace {

// Qt's values, which the shortcut service stores and compares.
constexpr int32_t qtShift = 0x02000000, qtControl = 0x04000000, qtAlt = 0x08000000,
                  qtMeta = 0x10000000;
constexpr int32_t qtKeyA = 0x41, qtKey0 = 0x30, qtKeyF1 = 0x01000030, qtKeySpace = 0x20;

std::optional<int32_t> qtKey(std::string_view name) {
  auto key = namedKey(name);
  if (!key) return std::nullopt;
  switch (key->row) {
    case KeyRow::Letter:
      return qtKeyA + key->position;
    case KeyRow::Digit:
      return qtKey0 + key->position;
    case KeyRow::FunctionKey:
      // Function keys count from 1, so position 1 maps to qtKeyF1 itself and position 12 to
      // qtKeyF1 + 11.
      return qtKeyF1 + (key->position - 1);
    case KeyRow::Space:
      return qtKeySpace;
  }
  // Reached only for a row value outside the four cases above.
  return std::nullopt;
}

}  // namespace

// A key the table cannot name yields nothing, whatever modifiers come with it. Each modifier sets
// its own bit, so the order of modifiers never changes the code.
std::optional<int32_t> qtKeyCode(const Hotkey& hotkey) {
  auto key = qtKey(hotkey.key);
  if (!key) return std::nullopt;
  int32_t code = *key;
  if (hotkey.modifiers.has(HotkeyModifier::Shift)) code |= qtShift;
  if (hotkey.modifiers.has(HotkeyModifier::Control)) code |= qtControl;
  if (hotkey.modifiers.has(HotkeyModifier::Alt)) code |= qtAlt;
  if (hotkey.modifiers.has(HotkeyModifier::Super)) code |= qtMeta;
  return code;
}

}  // namespace vh::os::kwin
