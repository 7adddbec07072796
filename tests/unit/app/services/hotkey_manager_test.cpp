#include <gtest/gtest.h>

#include "app/services/hotkey_manager.h"
#include "tests/fakes/fake_services.h"

namespace vh {
namespace {

using os::MOD_ALT;
using os::MOD_CONTROL;
using os::MOD_SHIFT;
using os::MOD_WIN;

TEST(HotkeyParsing, ModifiersInOrderAndTheLastOneCharacterKey) {
  struct Case {
    const char* text;
    std::vector<uint32_t> modifiers;
    uint32_t key;
  } cases[] = {
      {"Ctrl+Alt+E", {MOD_CONTROL, MOD_ALT}, 0x45},
      {"ctrl + alt + e", {MOD_CONTROL, MOD_ALT}, 0x45},
      {"Win+Shift+1", {MOD_WIN, MOD_SHIFT}, 0x31},
      {"Control+Command+K", {MOD_CONTROL, MOD_WIN}, 0x4B},
      {"Ctrl+Alt+F5", {MOD_CONTROL, MOD_ALT}, 0},
      {"Ctrl+A+B", {MOD_CONTROL}, 0x42},
      {"Ctrl++", {MOD_CONTROL}, 0},
      {"windows+cmd+Alt+alt+;", {MOD_WIN, MOD_WIN, MOD_ALT, MOD_ALT}, ';'},
      {"", {}, 0},
  };
  for (const auto& c : cases) {
    HotkeySpec spec = parseHotkeyStr(c.text);
    EXPECT_EQ(spec.Modifiers, c.modifiers) << c.text;
    EXPECT_EQ(spec.Key, c.key) << c.text;
  }
  EXPECT_EQ(parseHotkeyStr("Alt+Alt+Ctrl").modifierMask(), MOD_ALT | MOD_CONTROL);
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
  EXPECT_EQ(facility.activeCount(), 1u);
  EXPECT_FALSE(facility.press(MOD_CONTROL | MOD_ALT, 'E'));
  EXPECT_TRUE(facility.press(MOD_CONTROL | MOD_ALT, 'R'));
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
  facility.takeByOthers(MOD_CONTROL | MOD_ALT, 'T');
  auto r = manager.Register("dev", "Ctrl+Alt+T", count);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "hotkey already taken by another program");
  EXPECT_FALSE(manager.isRegistered("dev"));
  EXPECT_EQ(facility.activeCount(), 0u);
}

TEST_F(HotkeyManagerTest, TwoWorkspacesCannotShareACombination) {
  ASSERT_TRUE(manager.Register("one", "Ctrl+Alt+1", count));
  EXPECT_FALSE(manager.Register("two", "ctrl+alt+1", count));
  EXPECT_TRUE(manager.isRegistered("one"));
}

}  // namespace
}  // namespace vh
