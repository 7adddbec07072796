/*
 * Spells a key from the hotkey table as its keysym name, built from the key's row and position.
 */
#include "os/linux/keysym_names.h"

#include <fmt/format.h>

#include "os/hotkey.h"

namespace vh::os {

std::string keysymName(std::string_view keyName) {
  auto named = namedKey(keyName);
  if (!named) return {};
  switch (named->row) {
    case KeyRow::Letter:
      // Letter positions count from 0, so position 4 gives "e". Function keys use the position as
      // their number.
      return std::string(1, static_cast<char>('a' + named->position));
    case KeyRow::Digit:
      return std::string(1, static_cast<char>('0' + named->position));
    case KeyRow::FunctionKey:
      return fmt::format("F{}", named->position);
    case KeyRow::Space:
      return "space";
  }
  return {};
}

}  // namespace vh::os
