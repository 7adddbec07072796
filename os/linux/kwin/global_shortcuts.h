#pragma once
// Hotkeys in a KDE Plasma session: global shortcuts registered with KDE's shortcut service
// (org.kde.kglobalaccel, which KWin runs), where an X11 grab reaches no native window. Each
// hotkey is an action of the program's component, set for the present only (never loaded from
// or left in the user's shortcut settings: it is unregistered again), and its presses arrive as
// the component's globalShortcutPressed signals.

#include <memory>
#include <mutex>
#include <string>

#include "os/hotkey_facility.h"
#include "os/linux/kwin/kwin_bus.h"

namespace vh::os {

class KGlobalAccelHotkeyFacility final : public HotkeyFacility {
 public:
  // The shortcut service on the session bus at `busAddress`; a registration fails with a clear
  // error when it is not there.
  explicit KGlobalAccelHotkeyFacility(std::string busAddress);
  ~KGlobalAccelHotkeyFacility() override;

  // "Hot key is already registered." when another action holds the combination.
  Result<std::unique_ptr<HotkeyRegistration>> Register(const Hotkey& hotkey,
                                                       std::function<void()> onPress) override;

 private:
  Result<kwin::KWinBus*> bus();

  std::string busAddress_;
  std::mutex mutex_;
  std::shared_ptr<kwin::KWinBus> bus_;
};

}  // namespace vh::os
