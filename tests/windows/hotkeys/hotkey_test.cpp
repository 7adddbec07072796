// Global hotkeys on Wine: presses sent with SendInput reach the registration's listener.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "os/windows/hotkeys.h"
#include "os/windows/system_error.h"
#include "os/windows/win32.h"
#include "tests/windows/support/wine_desktop.h"

namespace vh::os {
namespace {

using namespace windowstest;

constexpr HotkeyModifiers ctrlAlt = HotkeyModifier::Control | HotkeyModifier::Alt;

// Ctrl and Alt held while the key is pressed and released.
void press(WORD key) {
  // Six keyboard events: Ctrl, Alt and the key go down, then come up in reverse order.
  INPUT inputs[6] = {};
  const WORD down[3] = {VK_CONTROL, VK_MENU, key};
  for (int i = 0; i < 3; ++i) {
    inputs[i].type = INPUT_KEYBOARD;
    inputs[i].ki.wVk = down[i];
    inputs[3 + i].type = INPUT_KEYBOARD;
    // down[2 - i] gives key, Alt, Ctrl for i = 0, 1, 2, so the key is released while both
    // modifiers are still held.
    inputs[3 + i].ki.wVk = down[2 - i];
    inputs[3 + i].ki.dwFlags = KEYEVENTF_KEYUP;
  }
  ::SendInput(6, inputs, sizeof(INPUT));
}

TEST(WindowsHotkeys, EachPressIsOneNotice) {
  WindowsHotkeyFacility hotkeys;
  std::atomic<int> presses{0};
  auto registration = hotkeys.Register({ctrlAlt, "E"}, [&] { ++presses; });
  ASSERT_TRUE(registration) << registration.error().message();
  press('E');
  // Waiting for the first notice before the second press means the count of 2 comes from two
  // separate notices, not one counted twice.
  ASSERT_TRUE(waitUntil([&] { return presses.load() >= 1; }));
  press('E');
  ASSERT_TRUE(waitUntil([&] { return presses.load() >= 2; }));
  press('R');  // another key is not the hotkey
  // A non-match produces no event to wait for, so a fixed pause gives a stray notice time to
  // arrive before the count is read.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(presses.load(), 2);
  (*registration)->Unregister();
}

TEST(WindowsHotkeys, ACombinationAlreadyHeldCannotBeRegisteredAgain) {
  WindowsHotkeyFacility hotkeys;
  auto first = hotkeys.Register({ctrlAlt, "E"}, [] {});
  ASSERT_TRUE(first);
  auto second = hotkeys.Register({ctrlAlt, "E"}, [] {});
  ASSERT_FALSE(second);
  // The refusal carries the system's own text for an already registered hotkey.
  EXPECT_EQ(second.error().message(), win::windowsError(ERROR_HOTKEY_ALREADY_REGISTERED).message());
  // Another key, or the same key with other modifiers, is free.
  EXPECT_TRUE(hotkeys.Register({ctrlAlt, "4"}, [] {}));
  EXPECT_TRUE(hotkeys.Register({HotkeyModifier::Control | HotkeyModifier::Shift, "E"}, [] {}));
}

TEST(WindowsHotkeys, UnregisterReleasesTheCombinationAndEndsTheNotices) {
  WindowsHotkeyFacility hotkeys;
  std::atomic<int> presses{0};
  auto registration = hotkeys.Register({ctrlAlt, "E"}, [&] { ++presses; });
  ASSERT_TRUE(registration);
  (*registration)->Unregister();
  (*registration)->Unregister();  // twice is harmless

  // A separate counter, so any notice still reaching the first listener would show up in presses.
  std::atomic<int> later{0};
  auto again = hotkeys.Register({ctrlAlt, "E"}, [&] { ++later; });
  ASSERT_TRUE(again) << "the combination was released";
  press('E');
  ASSERT_TRUE(waitUntil([&] { return later.load() == 1; }));
  EXPECT_EQ(presses.load(), 0);
}

TEST(WindowsHotkeys, AListenerCanBeStoppedFromItsOwnNotice) {
  WindowsHotkeyFacility hotkeys;
  std::mutex mu;
  // The listener may run as soon as Register returns; holding mu until the move below has finished
  // means it never calls through an empty pointer.
  std::unique_ptr<HotkeyRegistration> registration;
  std::atomic<bool> stopped{false};
  auto made = hotkeys.Register({ctrlAlt, "Q"}, [&] {
    std::lock_guard lock(mu);
    registration->Unregister();
    stopped = true;
  });
  ASSERT_TRUE(made);
  {
    std::lock_guard lock(mu);
    registration = std::move(*made);
  }
  press('Q');
  // The listener sets stopped only after its Unregister call has returned.
  ASSERT_TRUE(waitUntil([&] { return stopped.load(); }));
  // The combination is free again once the listener has wound down.
  EXPECT_TRUE(waitUntil([&] { return hotkeys.Register({ctrlAlt, "Q"}, [] {}).has_value(); }));
}

TEST(WindowsHotkeys, KeyNamesAndModifiersBecomeTheHotkeyApisCodes) {
  struct Case {
    const char* name;
    std::optional<uint32_t> code;
  } cases[] = {
      {"E", 'E'},          {"Z", 'Z'},  {"4", '4'}, {"F1", VK_F1},         {"F24", VK_F24},
      {"Space", VK_SPACE}, {";", 0x3B}, {"", 0},    {"F25", std::nullopt},
  };
  // An empty name gives 0, while F25, past the last function key, gives no code at all.
  for (const auto& c : cases) EXPECT_EQ(virtualKeyOf(c.name), c.code) << c.name;

  // No modifiers give 0, and Super becomes MOD_WIN.
  EXPECT_EQ(modifierBitsOf({}), 0u);
  EXPECT_EQ(modifierBitsOf(ctrlAlt), static_cast<uint32_t>(MOD_CONTROL | MOD_ALT));
  EXPECT_EQ(modifierBitsOf(HotkeyModifier::Shift | HotkeyModifier::Super),
            static_cast<uint32_t>(MOD_SHIFT | MOD_WIN));
}

}  // namespace
}  // namespace vh::os
