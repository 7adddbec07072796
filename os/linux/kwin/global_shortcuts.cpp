/*
 * Registers hotkeys with KDE's KGlobalAccel over the session bus. Each combination becomes an
 * action named after its Qt key code: doRegister creates it, setShortcut gives it the key, and
 * presses arrive as globalShortcutPressed on the component's object. A set of held codes shared by
 * the whole process refuses a duplicate before the service is asked, and every later failure
 * undoes what was done. A registration ends by clearing its callback, unsubscribing, unregistering
 * the action and releasing the code, in that order.
 */
#include "os/linux/kwin/global_shortcuts.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <set>

#include "os/linux/kwin/qt_key_codes.h"

namespace vh::os {

namespace {

constexpr const char* service = "org.kde.kglobalaccel";
constexpr const char* servicePath = "/kglobalaccel";
constexpr const char* serviceInterface = "org.kde.KGlobalAccel";
constexpr const char* componentInterface = "org.kde.kglobalaccel.Component";
constexpr const char* component = "vornhall";
constexpr const char* componentName = "Vornhall";
// KGlobalAccel's SetPresent | NoAutoloading: this combination now, not one stored for the action.
constexpr uint32_t setPresentOnly = 2 | 4;
constexpr int callLimitMs = 3000;

// Built anew on each call because the returned variant is floating and the enclosing g_variant_new
// consumes it. The four parts are component, action, component label and action label.
GVariant* actionId(const std::string& action) {
  std::string friendly = "Vornhall " + action;
  const char* parts[] = {component, action.c_str(), componentName, friendly.c_str()};
  return g_variant_new_strv(parts, 4);
}

// The combinations this program holds: its actions are named after their combination (so one
// left behind by an ended run is taken over, not counted as another program's), which makes a
// second registration of one the service would let through.
std::mutex heldMutex;
// Shared by every facility instance in the process.
std::set<int32_t> held;

bool hold(int32_t code) {
  std::lock_guard lock(heldMutex);
  // False when the code is already present, which refuses the duplicate.
  return held.insert(code).second;
}

void release(int32_t code) {
  std::lock_guard lock(heldMutex);
  held.erase(code);
}

// What a press reaches: the callback until the registration ends.
struct PressTarget {
  // Recursive so a callback that ends its own registration can relock on the same thread.
  std::recursive_mutex mutex;
  std::function<void()> onPress;
};

class KGlobalAccelRegistration final : public HotkeyRegistration {
 public:
  KGlobalAccelRegistration(std::shared_ptr<kwin::KWinBus> bus, int32_t code, std::string action,
                           std::shared_ptr<PressTarget> target, unsigned subscription)
      : bus_(std::move(bus)),
        code_(code),
        action_(std::move(action)),
        target_(std::move(target)),
        subscription_(subscription) {}
  ~KGlobalAccelRegistration() override { Unregister(); }

  void Unregister() override {
    {
      std::lock_guard lock(target_->mutex);
      // The cleared callback makes this run once, so the destructor after an explicit call does
      // nothing more.
      if (!target_->onPress) return;
      target_->onPress = nullptr;
    }
    bus_->unsubscribe(subscription_);
    auto removed = bus_->call(service, servicePath, serviceInterface, "unregister",
                              g_variant_new("(ss)", component, action_.c_str()),
                              G_VARIANT_TYPE("(b)"), callLimitMs);
    if (removed) g_variant_unref(*removed);
    // Released last, so a new registration of the same code cannot start while the old action is
    // still being removed.
    release(code_);
  }

 private:
  std::shared_ptr<kwin::KWinBus> bus_;
  int32_t code_;
  std::string action_;
  std::shared_ptr<PressTarget> target_;
  unsigned subscription_;
};

}  // namespace

KGlobalAccelHotkeyFacility::KGlobalAccelHotkeyFacility(std::string busAddress)
    : busAddress_(std::move(busAddress)) {}

KGlobalAccelHotkeyFacility::~KGlobalAccelHotkeyFacility() = default;

Result<kwin::KWinBus*> KGlobalAccelHotkeyFacility::bus() {
  std::lock_guard lock(mutex_);
  if (!bus_) {
    auto connected = kwin::KWinBus::connect(busAddress_);
    if (!connected) return failWrap("KDE's shortcut service cannot be reached", connected.error());
    bus_ = std::move(*connected);
  }
  return bus_.get();
}

Result<std::unique_ptr<HotkeyRegistration>> KGlobalAccelHotkeyFacility::Register(
    const Hotkey& hotkey, std::function<void()> onPress) {
  auto code = kwin::qtKeyCode(hotkey);
  if (!code) return failf("key \"{}\" has no key in KDE's shortcuts", hotkey.key);
  auto connection = bus();
  if (!connection) return std::unexpected(connection.error());
  // Held before any bus call; every failure path below releases it.
  if (!hold(*code)) return fail("Hot key is already registered.");
  kwin::KWinBus& b = **connection;
  // The code in lowercase hexadecimal: 0x45 gives "hotkey-45". The same combination always gets
  // the same action name.
  std::string action = fmt::format("hotkey-{:x}", *code);

  auto registered = b.call(service, servicePath, serviceInterface, "doRegister",
                           g_variant_new("(@as)", actionId(action)), nullptr, callLimitMs);
  if (!registered) {
    release(*code);
    return failWrap("KDE's shortcut service", registered.error());
  }
  g_variant_unref(*registered);

  GVariantBuilder keys;
  g_variant_builder_init(&keys, G_VARIANT_TYPE("ai"));
  g_variant_builder_add(&keys, "i", *code);
  // The reply lists the keys the service actually gave the action.
  auto set = b.call(service, servicePath, serviceInterface, "setShortcut",
                    g_variant_new("(@asaiu)", actionId(action), &keys, setPresentOnly),
                    G_VARIANT_TYPE("(ai)"), callLimitMs);
  if (!set) {
    release(*code);
    return failWrap("KDE's shortcut service", set.error());
  }
  // The tuple's only child is the int array, which is read in place and not copied.
  GVariant* given = g_variant_get_child_value(*set, 0);
  gsize count = 0;
  const gint32* values =
      static_cast<const gint32*>(g_variant_get_fixed_array(given, &count, sizeof(gint32)));
  // The registration counts as ours only when the returned keys include the requested code.
  bool ours = std::find(values, values + count, *code) != values + count;
  g_variant_unref(given);
  g_variant_unref(*set);

  // Captures by reference, so it is only valid inside this call.
  auto forget = [&] {
    auto removed = b.call(service, servicePath, serviceInterface, "unregister",
                          g_variant_new("(ss)", component, action.c_str()), G_VARIANT_TYPE("(b)"),
                          callLimitMs);
    if (removed) g_variant_unref(*removed);
    release(*code);
  };
  // The service gives the action no key (0) when another action holds the combination.
  if (!ours) {
    forget();
    return fail("Hot key is already registered.");
  }

  // The press signal is emitted on the component's own object path, which only getComponent
  // supplies.
  auto path = b.call(service, servicePath, serviceInterface, "getComponent",
                     g_variant_new("(s)", component), G_VARIANT_TYPE("(o)"), callLimitMs);
  if (!path) {
    forget();
    return failWrap("KDE's shortcut service", path.error());
  }
  const char* componentPath = nullptr;
  g_variant_get(*path, "(&o)", &componentPath);
  // Copied before the unref, because &o borrows from the reply.
  std::string componentPathText = componentPath;
  g_variant_unref(*path);

  auto target = std::make_shared<PressTarget>();
  target->onPress = std::move(onPress);
  unsigned subscription = b.subscribe(
      componentPathText.c_str(), componentInterface, "globalShortcutPressed",
      [target, action](GVariant* parameters) {
        const char* pressedComponent = nullptr;
        const char* pressedAction = nullptr;
        gint64 timestamp = 0;
        g_variant_get(parameters, "(&s&sx)", &pressedComponent, &pressedAction, &timestamp);
        // Both the component and the action must match; the subscription sees presses for the
        // component's other actions too.
        if (std::string_view(pressedComponent) != component || pressedAction != action) return;
        std::lock_guard lock(target->mutex);
        if (target->onPress) target->onPress();
      });
  // bus() gave a raw pointer, so the owning pointer is copied under the mutex to keep the bus
  // alive for the registration.
  std::shared_ptr<kwin::KWinBus> shared;
  {
    std::lock_guard lock(mutex_);
    shared = bus_;
  }
  return std::make_unique<KGlobalAccelRegistration>(std::move(shared), *code, std::move(action),
                                                    std::move(target), subscription);
}

}  // namespace vh::os
