#pragma once
// A key combination as the hotkey text names it: modifier keys of our own naming and the key's
// name. Which key names exist is decided here, once; each platform maps them to its own codes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vh::os {

// The modifier keys a hotkey may hold.
enum class HotkeyModifier : uint8_t {
  Alt = 1 << 0,
  Control = 1 << 1,
  Shift = 1 << 2,
  // The Windows key, the Command key of a Mac keyboard, Super on Linux.
  Super = 1 << 3,
};

// A set of modifier keys.
class HotkeyModifiers {
 public:
  constexpr HotkeyModifiers() = default;
  constexpr HotkeyModifiers(HotkeyModifier modifier) : bits_(static_cast<uint8_t>(modifier)) {}

  constexpr bool has(HotkeyModifier modifier) const {
    return (bits_ & static_cast<uint8_t>(modifier)) != 0;
  }
  constexpr HotkeyModifiers operator|(HotkeyModifiers other) const {
    HotkeyModifiers both;
    both.bits_ = bits_ | other.bits_;
    return both;
  }
  constexpr HotkeyModifiers& operator|=(HotkeyModifiers other) { return *this = *this | other; }
  bool operator==(const HotkeyModifiers&) const = default;

 private:
  uint8_t bits_ = 0;
};

constexpr HotkeyModifiers operator|(HotkeyModifier a, HotkeyModifier b) {
  return HotkeyModifiers(a) | b;
}

struct Hotkey {
  HotkeyModifiers modifiers;
  // The key's name: one character as the text gives it, upper-cased ("E", "4", ";"), or a name
  // of the key table below ("F5", "Space"); empty when the text names no key.
  std::string key;
  bool operator==(const Hotkey&) const = default;
};

// The keys every platform knows by name, and where each stands in its row of the keyboard.
enum class KeyRow { Letter, Digit, FunctionKey, Space };
struct NamedKey {
  KeyRow row;
  // A..Z: 0..25; 0..9: 0..9; F1..F24: 1..24; the space bar: 0.
  int position = 0;
};

// The key table's entry for a key name; nothing for a name outside the table.
std::optional<NamedKey> namedKey(std::string_view name);

}  // namespace vh::os
