/*
 * Maps a key name to its row and its position in the key table: letters and digits by offset from
 * 'A' and '0', "Space", and F1 to F24.
 */
#include "os/hotkey.h"

#include <charconv>

namespace vh::os {

std::optional<NamedKey> namedKey(std::string_view name) {
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return NamedKey{KeyRow::Letter, name[0] - 'A'};
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return NamedKey{KeyRow::Digit, name[0] - '0'};
  if (name == "Space") return NamedKey{KeyRow::Space, 0};
  // The name must be 'F' plus one or two digits, with no leading zero, so "F0" and "F05" fail;
  // "F12" gives 12, while "F25" fails the range and "F1x" fails because from_chars stops early.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name[1] != '0') {
    int number = 0;
    auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
    if (error == std::errc() && end == name.data() + name.size() && number >= 1 && number <= 24)
      return NamedKey{KeyRow::FunctionKey, number};
  }
  return std::nullopt;
}

}  // namespace vh::os
