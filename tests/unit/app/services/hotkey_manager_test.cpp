/*
 * Checks that hotkey text parses into ordered modifiers plus a one-character key, and that
 * HotkeyManager replaces an id's combination on the facility rather than adding another. The
 * fixture wires the manager to the facility and counts callback runs in presses, so a press that
 * reaches a registration raises the count.
 */
#include <gtest/gtest.h>

#include "app/services/hotkey_manager.h"
#include "tests/fakes/fake_services.h"

namespace vh {
namespace {

using os::Hotkey;
using enum os::HotkeyModifier;

// Names are case-insensitive and spaces are ignored. Win, Command, windows and cmd all give Super,
// and repeats stay listed. The key is upper-cased and must be one character, so F5 and an empty
// last part give none. A non-modifier before the last part, like A, is dropped.
TEST(HotkeyParsing, ModifiersInOrderAndTheLastOneCharacterKey) {
  struct Case {
    const char* text;
    std::vector<os::HotkeyModifier> modifiers;
    std::string key;
  } cases[] = {
      {"Ctrl+Alt+E", {Control, Alt}, "E"},
      {"ctrl + alt + e", {Control, Alt}, "E"},
      {"Win+Shift+1", {Super, Shift}, "1"},
      {"Control+Command+K", {Control, Super}, "K"},
      {"Ctrl+Alt+F5", {Control, Alt}, ""},
      {"Ctrl+A+B", {Control}, "B"},
      {"Ctrl++", {Control}, ""},
      {"windows+cmd+Alt+alt+;", {Super, Super, Alt, Alt}, ";"},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    HotkeySpec spec = parseHotkeyStr(c.text);
    EXPECT_EQ(spec.Modifiers, c.modifiers) << c.text;
    EXPECT_EQ(spec.Key, c.key) << c.text;
  }
  // hotkey() merges the list into flags, so the repeated Alt collapses and order stops mattering.
  EXPECT_EQ(parseHotkeyStr("Alt+Alt+Ctrl+q").hotkey(), (Hotkey{Alt | Control, "Q"}));
}

class HotkeyManagerTest : public ::testing::Test {
 protected:
  testing::FakeHotkeys facility;
  HotkeyManager manager{facility};
  int presses = 0;
  std::function<void()> count = [this] { ++presses; };
};

TEST_F(HotkeyManagerTest, RegisteringAgainReplacesTheOldCombination) {
  ASSERT_TRUE(manager.Register("dev", "Ctrl+Alt+E", count));
  ASSERT_TRUE(manager.Register("dev", "Ctrl+Alt+E", count));  // same text: no "already taken"
  ASSERT_TRUE(manager.Register("dev", "Ctrl+Alt+R", count));
  // E was released when R replaced it, so pressing E reaches nothing.
  EXPECT_EQ(facility.activeCount(), 1u);
  EXPECT_FALSE(facility.press({Control | Alt, "E"}));
  EXPECT_TRUE(facility.press({Control | Alt, "R"}));
  EXPECT_EQ(presses, 1);
}

TEST_F(HotkeyManagerTest, EmptyTextRemovesAndUnregisterOfUnknownIdIsFine) {
  ASSERT_TRUE(manager.Register("dev", "Ctrl+Alt+E", count));
  ASSERT_TRUE(manager.Register("dev", "", count));
  EXPECT_FALSE(manager.isRegistered("dev"));
  EXPECT_EQ(facility.activeCount(), 0u);
  manager.Unregister("never");
}

TEST_F(HotkeyManagerTest, FailedRegistrationLeavesTheIdWithoutAny) {
  ASSERT_TRUE(manager.Register("dev", "Ctrl+Alt+E", count));
  facility.takeByOthers({Control | Alt, "T"});
  auto r = manager.Register("dev", "Ctrl+Alt+T", count);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "hotkey already taken by another program");
  EXPECT_FALSE(manager.isRegistered("dev"));
  EXPECT_EQ(facility.activeCount(), 0u);
}

TEST_F(HotkeyManagerTest, TwoWorkspacesCannotShareACombination) {
  ASSERT_TRUE(manager.Register("one", "Ctrl+Alt+1", count));
  // The clash is found on the parsed combination, so a different letter case still collides.
  EXPECT_FALSE(manager.Register("two", "ctrl+alt+1", count));
  EXPECT_TRUE(manager.isRegistered("one"));
}

}  // namespace
}  // namespace vh
