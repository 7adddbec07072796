// Hotkeys as global shortcuts of KDE's shortcut service, which the layer's KWin runs. A
// headless KWin has no keyboard to press: a press is asked of the service itself
// (invokeShortcut on the program's component), which sends the same signal a key does.

#include "os/linux/kwin/global_shortcuts.h"

#include <gtest/gtest.h>

#include <atomic>

#include "os/linux/kwin/kwin_bus.h"
#include "os/linux/kwin/qt_key_codes.h"
#include "tests/kwin/support/kwin_session.h"

namespace vh::os {
namespace {

using namespace std::chrono_literals;
using kwintest::sessionBus;
using kwintest::waitUntil;

// Shared by the tests below. The second test holds it in one facility and asks for it again
// through another.
const Hotkey ctrlAltK{HotkeyModifier::Control | HotkeyModifier::Alt, "K"};

class ShortcutService {
 public:
  // Keeps the connection result as it is. The other methods dereference it without checking, so
  // ready() must be asserted first.
  ShortcutService() : bus_(kwin::KWinBus::connect(sessionBus())) {}
  bool ready() const { return bus_.has_value(); }
  // The keys the service holds for the program's action of this combination.
  std::vector<int32_t> keysOf(const Hotkey& hotkey) {
    // The action is named "hotkey-" followed by the combination's Qt key code in lowercase hex.
    // keysOf finds keys only when this name matches the action the facility registered.
    std::string action = fmt::format("hotkey-{:x}", *kwin::qtKeyCode(hotkey));
    // Component, action and their display names. The trailing null ends the list that "^as"
    // expects.
    const char* id[] = {"vornhall", action.c_str(), "Vornhall", action.c_str(), nullptr};
    auto reply =
        (*bus_)->call("org.kde.kglobalaccel", "/kglobalaccel", "org.kde.KGlobalAccel", "shortcut",
                      g_variant_new("(^as)", id), G_VARIANT_TYPE("(ai)"), 3000);
    std::vector<int32_t> keys;
    // A failed call yields an empty list.
    if (!reply) return keys;
    GVariant* list = g_variant_get_child_value(*reply, 0);
    gsize count = 0;
    // 4 is the size of one gint32. The values point into list, so they are copied into keys before
    // list is released.
    auto* values = static_cast<const gint32*>(g_variant_get_fixed_array(list, &count, 4));
    keys.assign(values, values + count);
    g_variant_unref(list);
    g_variant_unref(*reply);
    return keys;
  }
  void press(const Hotkey& hotkey) {
    std::string action = fmt::format("hotkey-{:x}", *kwin::qtKeyCode(hotkey));
    auto reply = (*bus_)->call("org.kde.kglobalaccel", "/component/vornhall",
                               "org.kde.kglobalaccel.Component", "invokeShortcut",
                               g_variant_new("(s)", action.c_str()), nullptr, 3000);
    // An ASSERT inside a void helper ends only press(), not the test that called it.
    ASSERT_TRUE(reply) << reply.error().message();
    g_variant_unref(*reply);
  }

 private:
  Result<std::unique_ptr<kwin::KWinBus>> bus_;
};

TEST(KGlobalAccelHotkeys, AHotkeyIsAGlobalShortcutWhosePressesArriveUntilItIsUnregistered) {
  ShortcutService service;
  ASSERT_TRUE(service.ready());
  KGlobalAccelHotkeyFacility hotkeys(sessionBus());
  std::atomic<int> presses{0};
  auto registration = hotkeys.Register(ctrlAltK, [&] { ++presses; });
  ASSERT_TRUE(registration) << registration.error().message();
  // Registration leaves exactly one key on the action: the combination's own Qt code.
  EXPECT_EQ(service.keysOf(ctrlAltK), std::vector<int32_t>{*kwin::qtKeyCode(ctrlAltK)});

  service.press(ctrlAltK);
  EXPECT_TRUE(waitUntil([&] { return presses.load() == 1; }, 3s));

  (*registration)->Unregister();
  // Unregistering removes the key from the service, not only the callback.
  EXPECT_EQ(service.keysOf(ctrlAltK), std::vector<int32_t>{});
  // Registered again, the combination is free for it.
  auto again = hotkeys.Register(ctrlAltK, [] {});
  ASSERT_TRUE(again) << again.error().message();
  (*again)->Unregister();
  // Still 1: the second registration was never pressed, and its callback is a separate one.
  EXPECT_EQ(presses.load(), 1);
}

TEST(KGlobalAccelHotkeys, ACombinationAnotherActionHoldsIsAlreadyRegistered) {
  // Two facilities on one bus stand for two separate holders of shortcuts.
  KGlobalAccelHotkeyFacility first(sessionBus()), second(sessionBus());
  auto held = first.Register(ctrlAltK, [] {});
  ASSERT_TRUE(held) << held.error().message();
  // Another program's action of the same combination.
  ShortcutService service;
  ASSERT_TRUE(service.ready());
  auto bus = kwin::KWinBus::connect(sessionBus());
  ASSERT_TRUE(bus);
  const char* other[] = {"other-program", "act", "Other", "Act", nullptr};
  const Hotkey ctrlAltJ{HotkeyModifier::Control | HotkeyModifier::Alt, "J"};
  int32_t code = *kwin::qtKeyCode(ctrlAltJ);
  // doRegister makes the other action known first, and setShortcut then gives it Ctrl+Alt+J. "@ai"
  // takes the ready-made key array, followed by an unsigned flags value that is passed through
  // unchanged.
  for (const char* method : {"doRegister", "setShortcut"}) {
    GVariant* arguments =
        std::string_view(method) == "doRegister"
            ? g_variant_new("(^as)", other)
            : g_variant_new("(^as@aiu)", other,
                            g_variant_new_fixed_array(G_VARIANT_TYPE_INT32, &code, 1, 4), 6u);
    auto reply = (*bus)->call("org.kde.kglobalaccel", "/kglobalaccel", "org.kde.KGlobalAccel",
                              method, arguments, nullptr, 3000);
    ASSERT_TRUE(reply) << reply.error().message();
    g_variant_unref(*reply);
  }

  // Ctrl+Alt+J is refused because the other program's action holds it. Ctrl+Alt+K is refused
  // because the first facility holds it.
  auto taken = second.Register(ctrlAltJ, [] {});
  ASSERT_FALSE(taken);
  EXPECT_EQ(taken.error().message(), "Hot key is already registered.");
  auto ours = second.Register(ctrlAltK, [] {});
  ASSERT_FALSE(ours);
  EXPECT_EQ(ours.error().message(), "Hot key is already registered.");
  // The refused registrations took nothing away from the holders.
  EXPECT_EQ(service.keysOf(ctrlAltK), std::vector<int32_t>{*kwin::qtKeyCode(ctrlAltK)});

  (*held)->Unregister();
  // Removes the other program's action so its combination does not stay taken. The result is not
  // checked.
  auto removed =
      (*bus)->call("org.kde.kglobalaccel", "/kglobalaccel", "org.kde.KGlobalAccel", "unregister",
                   g_variant_new("(ss)", "other-program", "act"), nullptr, 3000);
  if (removed) g_variant_unref(*removed);
}

TEST(KGlobalAccelHotkeys, WithoutASessionBusRegistrationFailsClearly) {
  // An empty address gives no bus to connect to, so registration fails with a message that names
  // the shortcut service.
  KGlobalAccelHotkeyFacility hotkeys("");
  auto registration = hotkeys.Register(ctrlAltK, [] {});
  ASSERT_FALSE(registration);
  EXPECT_NE(registration.error().message().find("KDE's shortcut service"), std::string::npos);
}

}  // namespace
}  // namespace vh::os
