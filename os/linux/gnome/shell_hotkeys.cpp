/*
 * Turns each hotkey into an accelerator the extension grabs, and listens for its HotkeyPressed
 * signal. A shared Binding ties together the signal handler, the registration returned to the
 * caller and the facility's weak list. The bus is connected on the first Register and watched for
 * the extension's name gaining an owner; grabAgain then grabs every live binding again and stores
 * its new action number. Register subscribes before grabbing. Unregister clears the callback, then
 * unsubscribes and asks for the ungrab.
 */
#include "os/linux/gnome/shell_hotkeys.h"

#include <atomic>

#include "os/linux/gnome/shell_extension.h"

namespace vh::os {

// One registration: what a press reaches until it ends, and the extension's number for it.
struct GnomeShellHotkeyFacility::Binding {
  std::string accelerator;
  // Atomic because the bus handler reads it while grabAgain may store a new number; 0 means no
  // grab yet, and presses carrying 0 are ignored.
  std::atomic<uint32_t> action{0};
  // Recursive because the callback runs while this is held, so a callback that ends its own
  // registration relocks on the same thread without deadlock.
  std::recursive_mutex mutex;
  std::function<void()> onPress;
};

namespace {

using Binding = GnomeShellHotkeyFacility::Binding;

Result<uint32_t> grab(kwin::KWinBus& bus, const std::string& accelerator) {
  auto grabbed =
      gnome::callExtension(bus, "GrabHotkey", g_variant_new("(s)", accelerator.c_str()), "(u)");
  if (!grabbed) {
    // callExtension builds exactly this text for the extension's refusal, which is turned into the
    // message shared with the other desktops.
    if (grabbed.error().message() == gnome::alreadyTaken)
      return fail("Hot key is already registered.");
    return failWrap("GNOME Shell's keybindings", grabbed.error());
  }
  guint32 action = 0;
  g_variant_get(grabbed->get(), "(u)", &action);
  return action;
}

class ShellKeybinding final : public HotkeyRegistration {
 public:
  ShellKeybinding(std::shared_ptr<kwin::KWinBus> bus, std::shared_ptr<Binding> binding,
                  unsigned subscription)
      : bus_(std::move(bus)), binding_(std::move(binding)), subscription_(subscription) {}
  ~ShellKeybinding() override { Unregister(); }

  // Clearing onPress under the lock makes this run only once, so the destructor after an explicit
  // call returns early. A press in progress either finishes first or then finds no callback.
  void Unregister() override {
    {
      std::lock_guard lock(binding_->mutex);
      if (!binding_->onPress) return;
      binding_->onPress = nullptr;
    }
    bus_->unsubscribe(subscription_);
    (void)gnome::callExtension(*bus_, "UngrabHotkey",
                               g_variant_new("(u)", binding_->action.load()));
  }

 private:
  std::shared_ptr<kwin::KWinBus> bus_;
  std::shared_ptr<Binding> binding_;
  unsigned subscription_;
};

}  // namespace

GnomeShellHotkeyFacility::GnomeShellHotkeyFacility(std::string busAddress)
    : busAddress_(std::move(busAddress)) {}

GnomeShellHotkeyFacility::~GnomeShellHotkeyFacility() {
  // Only the owner watch is dropped here; registrations hold their own share of the bus.
  if (bus_) bus_->unsubscribe(ownerWatch_);
}

Result<std::shared_ptr<kwin::KWinBus>> GnomeShellHotkeyFacility::bus() {
  std::lock_guard lock(mutex_);
  if (!bus_) {
    auto connected = kwin::KWinBus::connect(busAddress_);
    if (!connected)
      return failWrap("GNOME Shell's keybindings cannot be reached", connected.error());
    bus_ = std::move(*connected);
    ownerWatch_ =
        bus_->subscribe("/org/freedesktop/DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                        [this](GVariant* parameters) {
                          const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
                          g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
                          // A non-empty new owner means the extension's name appeared, which
                          // happens after it was disabled and lost all grabs. A name going away is
                          // ignored.
                          if (std::string_view(name) == gnome::extensionBusName && *newOwner)
                            grabAgain();
                        });
  }
  return bus_;
}

void GnomeShellHotkeyFacility::grabAgain() {
  std::lock_guard lock(mutex_);
  // Bindings whose registrations are gone are pruned on each pass.
  std::erase_if(bindings_, [](const std::weak_ptr<Binding>& b) { return b.expired(); });
  for (const auto& weak : bindings_) {
    auto binding = weak.lock();
    if (!binding) continue;
    {
      std::lock_guard held(binding->mutex);
      // A cleared callback marks an ended registration. The binding's lock is released before the
      // bus call.
      if (!binding->onPress) continue;
    }
    // The new number replaces the old one, so the handler accepts presses under it.
    if (auto action = grab(*bus_, binding->accelerator)) binding->action.store(*action);
  }
}

Result<std::unique_ptr<HotkeyRegistration>> GnomeShellHotkeyFacility::Register(
    const Hotkey& hotkey, std::function<void()> onPress) {
  std::string accelerator = gnome::acceleratorFor(hotkey);
  // An empty accelerator means keysymName has no name for the key.
  if (accelerator.empty()) return failf("key \"{}\" has no key in GNOME Shell", hotkey.key);
  auto connection = bus();
  if (!connection) return std::unexpected(connection.error());
  auto& b = *connection;

  // Subscribed before the grab, so no press between the two is lost.
  auto binding = std::make_shared<Binding>();
  binding->accelerator = accelerator;
  // The handler holds the binding, keeping it alive as long as the subscription. Every binding
  // sees every HotkeyPressed signal and keeps only its own number.
  unsigned subscription = b->subscribe(gnome::extensionPath, gnome::extensionInterface,
                                       "HotkeyPressed", [binding](GVariant* parameters) {
                                         guint32 pressed = 0;
                                         g_variant_get(parameters, "(u)", &pressed);
                                         if (pressed == 0 || pressed != binding->action.load())
                                           return;
                                         std::lock_guard lock(binding->mutex);
                                         if (binding->onPress) binding->onPress();
                                       });
  auto action = grab(*b, accelerator);
  if (!action) {
    // Without this, a handler for a grab that never happened would stay subscribed.
    b->unsubscribe(subscription);
    return std::unexpected(action.error());
  }
  binding->action.store(*action);
  binding->onPress = std::move(onPress);
  {
    std::lock_guard lock(mutex_);
    // Kept weakly, so the list never keeps an ended binding alive.
    bindings_.push_back(binding);
  }
  return std::make_unique<ShellKeybinding>(b, std::move(binding), subscription);
}

}  // namespace vh::os
