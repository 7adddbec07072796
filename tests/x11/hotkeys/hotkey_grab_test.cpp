// Global hotkeys against the real server: presses from xdotool (XTEST) reach the registration.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "os/linux/x11/hotkeys.h"
#include "tests/x11/support/x_session.h"

namespace vh::os {
namespace {

using namespace x11test;

// Both modifiers together; the tests below change only the key or one modifier against this set to
// tell registrations apart.
constexpr HotkeyModifiers kCtrlAlt = HotkeyModifier::Control | HotkeyModifier::Alt;

// The second press is sent with Caps Lock on, so reaching two notices shows the registration also
// answers while the lock modifier is set. The exact count of two shows that neither press was
// noticed twice.
TEST(X11Hotkeys, OnePressIsOneNoticeWithCapsLockOffAndOn) {
  X11HotkeyFacility hotkeys;
  std::atomic<int> presses{0};
  auto registration = hotkeys.Register({kCtrlAlt, "E"}, [&] { ++presses; });
  ASSERT_TRUE(registration) << registration.error().message();

  xdotool({"key", "ctrl+alt+e"});
  ASSERT_TRUE(waitUntil([&] { return presses.load() >= 1; }));

  // One Caps_Lock keystroke turns the lock on for the following press.
  xdotool({"key", "Caps_Lock"});
  xdotool({"key", "ctrl+alt+e"});
  ASSERT_TRUE(waitUntil([&] { return presses.load() >= 2; }));
  // Turned off again so later tests on the same server do not run with the lock set.
  xdotool({"key", "Caps_Lock"});
  // The notices of one connection arrive in order: a doubled first press would show here.
  EXPECT_EQ(presses.load(), 2);
  (*registration)->Unregister();
}

// Both registrations go through the same facility. The refusal comes back as an error value with a
// fixed message, not as a second grab.
TEST(X11Hotkeys, ACombinationHeldElsewhereCannotBeRegisteredAgain) {
  X11HotkeyFacility hotkeys;
  auto first = hotkeys.Register({kCtrlAlt, "E"}, [] {});
  ASSERT_TRUE(first);
  auto second = hotkeys.Register({kCtrlAlt, "E"}, [] {});
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().message(), "Hot key is already registered.");
  // Another key, or the same key with other modifiers, is free.
  EXPECT_TRUE(hotkeys.Register({kCtrlAlt, "4"}, [] {}));
  // Control+Shift+E shares the key with the held Control+Alt+E, so only the modifier set makes
  // this combination free.
  EXPECT_TRUE(hotkeys.Register({HotkeyModifier::Control | HotkeyModifier::Shift, "E"}, [] {}));
}

// After Unregister, the same combination can be registered again, and a press reaches only the new
// callback.
TEST(X11Hotkeys, UnregisterReleasesTheCombinationAndEndsTheNotices) {
  X11HotkeyFacility hotkeys;
  std::atomic<int> presses{0};
  auto registration = hotkeys.Register({kCtrlAlt, "E"}, [&] { ++presses; });
  ASSERT_TRUE(registration);
  (*registration)->Unregister();
  (*registration)->Unregister();  // twice is harmless

  // A separate counter, so a press reaching the released callback would show up in `presses`
  // rather than here.
  std::atomic<int> later{0};
  auto again = hotkeys.Register({kCtrlAlt, "E"}, [&] { ++later; });
  ASSERT_TRUE(again) << "the grab was released";
  xdotool({"key", "ctrl+alt+e"});
  ASSERT_TRUE(waitUntil([&] { return later.load() == 1; }));
  // Zero here means the released callback got no notice, even though the same keys were pressed.
  EXPECT_EQ(presses.load(), 0);
}

// The callback unregisters its own registration from inside the notice it is handling.
TEST(X11Hotkeys, AListenerCanBeStoppedFromItsOwnNotice) {
  X11HotkeyFacility hotkeys;
  // The mutex orders the assignment of `registration` before the callback reads it. The callback
  // dereferences the pointer, so it must hold the registration before the key is sent.
  std::mutex mu;
  std::unique_ptr<HotkeyRegistration> registration;
  std::atomic<bool> stopped{false};
  auto made = hotkeys.Register({kCtrlAlt, "Q"}, [&] {
    std::lock_guard lock(mu);
    registration->Unregister();
    stopped = true;
  });
  ASSERT_TRUE(made);
  {
    std::lock_guard lock(mu);
    registration = std::move(*made);
  }
  xdotool({"key", "ctrl+alt+q"});
  ASSERT_TRUE(waitUntil([&] { return stopped.load(); }));
  // The combination is free again once the listener has wound down.
  EXPECT_TRUE(waitUntil([&] { return hotkeys.Register({kCtrlAlt, "Q"}, [] {}).has_value(); }));
}

// An empty key name and "+" both fail to map to an X11 key, so neither can be grabbed.
TEST(X11Hotkeys, KeysWithoutAnX11EquivalentAreRefused) {
  X11HotkeyFacility hotkeys;
  auto none = hotkeys.Register({kCtrlAlt, ""}, [] {});
  ASSERT_FALSE(none);
  // The empty name is reported as key code 0.
  EXPECT_EQ(none.error().message(), "key code 0 has no key on X11");
  EXPECT_FALSE(hotkeys.Register({kCtrlAlt, "+"}, [] {}));
}

}  // namespace
}  // namespace vh::os
