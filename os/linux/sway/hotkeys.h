#pragma once
// Global hotkeys on sway: each registration binds its combination (bindsym) to a command that
// does nothing but name the registration, and the binding events sway sends when a bound key is
// pressed deliver the notice. The binding is removed again when the registration ends.

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "os/hotkey_facility.h"
#include "os/linux/sway/ipc_client.h"

namespace vh::os::sway {

class EventStream;

class SwayHotkeyFacility final : public HotkeyFacility {
 public:
  explicit SwayHotkeyFacility(std::string socketPath);
  ~SwayHotkeyFacility() override;

  // Fails with "Hot key is already registered." when the combination is bound already, in
  // sway's configuration or by another registration.
  Result<std::unique_ptr<HotkeyRegistration>> Register(const Hotkey& hotkey,
                                                       std::function<void()> onPress) override;

  // Ends one registration: unbinds its combination and drops its notice.
  void release(const std::string& notice);

 private:
  struct Binding {
    std::string combination;
    std::function<void()> onPress;
  };
  void noticePress(const std::string& payload);
  Result<bool> boundInConfiguration(const std::string& combination);

  IpcClient client_;
  std::recursive_mutex mu_;
  std::map<std::string, Binding> bindings_;  // by the notice its command carries
  uint64_t nextId_ = 1;
  std::unique_ptr<EventStream> presses_;
};

}  // namespace vh::os::sway
