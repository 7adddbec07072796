#pragma once
// Hotkeys in a GNOME session: each registration is an accelerator the program's Shell extension
// grabs as a Shell keybinding (available in every Shell mode), and its presses arrive as the
// extension's HotkeyPressed signals. A combination the Shell or another registration holds is
// "already taken", as on the other desktops. The extension lets a registration go when the
// program's connection ends, and loses them all when the Shell turns it off (a locked screen):
// once it is back, every registration still held here is grabbed again.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "os/hotkey_facility.h"
#include "os/linux/kwin/kwin_bus.h"

namespace vh::os {

class GnomeShellHotkeyFacility final : public HotkeyFacility {
 public:
  // The extension on the session bus at `busAddress`; a registration fails with a clear error
  // when it is not there.
  explicit GnomeShellHotkeyFacility(std::string busAddress);
  ~GnomeShellHotkeyFacility() override;

  // "Hot key is already registered." when the combination is held.
  Result<std::unique_ptr<HotkeyRegistration>> Register(const Hotkey& hotkey,
                                                       std::function<void()> onPress) override;

  struct Binding;

 private:
  Result<std::shared_ptr<kwin::KWinBus>> bus();
  void grabAgain();

  std::string busAddress_;
  std::mutex mutex_;
  std::shared_ptr<kwin::KWinBus> bus_;
  unsigned ownerWatch_ = 0;
  std::vector<std::weak_ptr<Binding>> bindings_;
};

}  // namespace vh::os
