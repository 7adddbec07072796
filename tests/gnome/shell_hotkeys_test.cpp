// Hotkeys as GNOME Shell keybindings through the extension, on the layer's headless Shell: a
// press typed through Mutter's remote-desktop keyboard reaches the registration, a combination
// held already is taken, and an ended registration hears nothing.

#include "os/linux/gnome/shell_hotkeys.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "os/linux/gnome/shell_extension.h"
#include "tests/kwin/support/kwin_session.h"

namespace vh::os {
namespace {

using namespace std::chrono_literals;
using kwintest::sessionBus;
using kwintest::waitUntil;

// The service's name is also the interface of its root object at /org/gnome/Mutter/RemoteDesktop,
// where CreateSession is called.
constexpr const char* remoteDesktop = "org.gnome.Mutter.RemoteDesktop";
// The interface of each created session, through which Start and every key notification go.
constexpr const char* remoteSession = "org.gnome.Mutter.RemoteDesktop.Session";

// A keyboard of Mutter's remote-desktop service: keys typed as if on the machine's own.
class RemoteKeyboard {
 public:
  // Creates a session, then starts it on the object path that CreateSession returned. A failure at
  // any step is recorded as a non-fatal test failure and ends the constructor early, so the test
  // runs on without a working keyboard.
  RemoteKeyboard() {
    auto bus = kwin::KWinBus::connect(sessionBus());
    if (!bus) {
      ADD_FAILURE() << bus.error().message();
      return;
    }
    bus_ = std::move(*bus);
    auto created = bus_->call(remoteDesktop, "/org/gnome/Mutter/RemoteDesktop", remoteDesktop,
                              "CreateSession", nullptr, G_VARIANT_TYPE("(o)"), 3000);
    if (!created) {
      ADD_FAILURE() << created.error().message();
      return;
    }
    const char* path = nullptr;
    // "&o" borrows the string from the reply, so it is copied into session_ before the reply is
    // released.
    g_variant_get(*created, "(&o)", &path);
    session_ = path;
    g_variant_unref(*created);
    auto started =
        bus_->call(remoteDesktop, session_.c_str(), remoteSession, "Start", nullptr, nullptr, 3000);
    if (started)
      g_variant_unref(*started);
    else
      ADD_FAILURE() << started.error().message();
  }
  // Presses the keys in order and lets them go in reverse.
  void type(const std::vector<uint32_t>& keysyms) {
    for (uint32_t keysym : keysyms) key(keysym, true);
    // Modifiers stay held while the last key goes up: {Super, Alt, E} is released as E, Alt,
    // Super.
    for (auto k = keysyms.rbegin(); k != keysyms.rend(); ++k) key(*k, false);
  }

 private:
  void key(uint32_t keysym, bool pressed) {
    // "(ub)" sends the keysym as an unsigned 32-bit value and pressed as a boolean.
    auto sent = bus_->call(remoteDesktop, session_.c_str(), remoteSession, "NotifyKeyboardKeysym",
                           g_variant_new("(ub)", keysym, pressed), nullptr, 3000);
    if (sent)
      g_variant_unref(*sent);
    else
      ADD_FAILURE() << sent.error().message();
  }
  std::unique_ptr<kwin::KWinBus> bus_;
  std::string session_;
};

constexpr uint32_t superKey = 0xffeb, altKey = 0xffe9, keyE = 0x65;

TEST(GnomeShellHotkeys, APressReachesItsRegistrationUntilItEnds) {
  GnomeShellHotkeyFacility facility(sessionBus());
  std::atomic<int> presses{0};
  auto registration =
      facility.Register({HotkeyModifier::Super | HotkeyModifier::Alt, "E"}, [&] { ++presses; });
  ASSERT_TRUE(registration) << registration.error().message();
  RemoteKeyboard keyboard;
  keyboard.type({superKey, altKey, keyE});
  // One combination was typed, so exactly one press is expected within 3 s.
  EXPECT_TRUE(waitUntil([&] { return presses.load() == 1; }, 3s));

  (*registration)->Unregister();
  keyboard.type({superKey, altKey, keyE});
  // Once the registration has ended there is no event to wait for, so a fixed pause stands in for
  // it. A press that arrived later than 500 ms would not be seen.
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(presses.load(), 1);
}

TEST(GnomeShellHotkeys, ACombinationHeldIsAlreadyTakenUntilReleased) {
  GnomeShellHotkeyFacility facility(sessionBus());
  Hotkey hotkey{HotkeyModifier::Super | HotkeyModifier::Control, "F7"};
  auto first = facility.Register(hotkey, [] {});
  ASSERT_TRUE(first) << first.error().message();
  // The same facility refuses a combination it already holds.
  auto second = facility.Register(hotkey, [] {});
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().message(), "Hot key is already registered.");
  (*first)->Unregister();
  // After Unregister the same combination is free again.
  auto again = facility.Register(hotkey, [] {});
  EXPECT_TRUE(again) << again.error().message();
}

}  // namespace
}  // namespace vh::os
