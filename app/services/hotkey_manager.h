#pragma once
// One system-wide hotkey per workspace id: replaced on every save, removed on delete.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "os/hotkey_facility.h"

namespace vh {

// A parsed hotkey text, not yet registered: the modifiers in the order found (repeats kept)
// and the key's name, its one character upper-cased (empty when the text names no
// one-character key).
struct HotkeySpec {
  std::vector<os::HotkeyModifier> Modifiers;
  std::string Key;
  // The combination as the system takes it.
  os::Hotkey hotkey() const;
  bool operator==(const HotkeySpec&) const = default;
};

// "Ctrl+Alt+E" -> {Ctrl, Alt}, 'E'. Never fails: pieces it does not know are ignored.
HotkeySpec parseHotkeyStr(std::string_view text);

class HotkeyManager {
 public:
  explicit HotkeyManager(os::HotkeyFacility& facility) : facility_(facility) {}
  HotkeyManager(const HotkeyManager&) = delete;
  HotkeyManager& operator=(const HotkeyManager&) = delete;

  // Replaces the id's registration; an empty text only removes it. On failure the id is left
  // without a registration. The callback runs on the registration's listener, one press at a
  // time.
  Result<void> Register(const std::string& id, const std::string& text,
                        std::function<void()> callback);
  // Removes the id's registration, if any.
  void Unregister(const std::string& id);
  // Removes every registration (at shutdown, before what the callbacks use goes away).
  void unregisterAll();

  bool isRegistered(const std::string& id) const;

 private:
  void removeLocked(const std::string& id);

  mutable std::mutex mu_;
  std::map<std::string, std::unique_ptr<os::HotkeyRegistration>> hotkeys_;
  os::HotkeyFacility& facility_;
};

}  // namespace vh
