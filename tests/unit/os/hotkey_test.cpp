/*
 * Checks that namedKey turns a key's text name into a row and a position in that row. It also
 * checks that HotkeyModifiers behaves as a set of modifier flags.
 */
#include "os/hotkey.h"

#include <gtest/gtest.h>

namespace vh::os {
namespace {

// Letters and digits are counted from zero ("E" is 4), while a function key keeps its own number
// ("F12" is 12). "F" alone is the letter at 5, and F0, F25, a leading zero or trailing letters are
// refused.
TEST(KeyTable, LettersDigitsFunctionKeysAndSpaceByTheirNames) {
  struct Case {
    const char* name;
    std::optional<KeyRow> row;
    int position;
  } cases[] = {
      {"A", KeyRow::Letter, 0},
      {"E", KeyRow::Letter, 4},
      {"Z", KeyRow::Letter, 25},
      {"0", KeyRow::Digit, 0},
      {"4", KeyRow::Digit, 4},
      {"F1", KeyRow::FunctionKey, 1},
      {"F12", KeyRow::FunctionKey, 12},
      {"F24", KeyRow::FunctionKey, 24},
      {"Space", KeyRow::Space, 0},
      // Names are as the parsed text gives them: upper-case letters, no other spelling.
      {"e", std::nullopt, 0},
      {"F", KeyRow::Letter, 5},
      {"F0", std::nullopt, 0},
      {"F25", std::nullopt, 0},
      {"F01", std::nullopt, 0},
      {"F1a", std::nullopt, 0},
      {"space", std::nullopt, 0},
      {";", std::nullopt, 0},
      {"", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto key = namedKey(c.name);
    // Presence is compared first, so the dereference of c.row below only runs when both sides hold
    // a value.
    ASSERT_EQ(key.has_value(), c.row.has_value());
    if (!key) continue;
    EXPECT_EQ(key->row, *c.row);
    EXPECT_EQ(key->position, c.position);
  }
}

TEST(HotkeyModifiers, CombineAsASetOfFlags) {
  HotkeyModifiers both = HotkeyModifier::Control | HotkeyModifier::Alt;
  EXPECT_TRUE(both.has(HotkeyModifier::Control));
  EXPECT_TRUE(both.has(HotkeyModifier::Alt));
  EXPECT_FALSE(both.has(HotkeyModifier::Shift));
  EXPECT_FALSE(both.has(HotkeyModifier::Super));
  // Adding a flag that is already set leaves the set equal to what it was.
  EXPECT_EQ(both | HotkeyModifier::Alt, both);
  EXPECT_NE(both, HotkeyModifiers(HotkeyModifier::Control));
  EXPECT_FALSE(HotkeyModifiers().has(HotkeyModifier::Alt));
}

}  // namespace
}  // namespace vh::os
