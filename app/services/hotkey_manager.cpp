/*
 * Parses hotkey text into a system combination and keeps at most one live registration per id, all
 * behind one mutex. Register drops the id's old registration, parses the text, asks the facility
 * for a new one and stores the owned handle; Unregister and unregisterAll release handles from
 * that same map.
 */
#include "app/services/hotkey_manager.h"

#include "base/text.h"

namespace vh {

os::Hotkey HotkeySpec::hotkey() const {
  os::Hotkey hotkey;
  hotkey.key = Key;
  // The modifiers are combined with |= into one value, and their order does not change the result.
  for (os::HotkeyModifier modifier : Modifiers) hotkey.modifiers |= modifier;
  return hotkey;
}

HotkeySpec parseHotkeyStr(std::string_view text) {
  HotkeySpec spec;
  size_t start = 0;
  // The loop also reads the piece after the last '+'. For "Ctrl+E" (size 6) it first reads "Ctrl",
  // then "E" with start at 5. Start then becomes 7, which is past 6, and the loop stops.
  while (start <= text.size()) {
    size_t plus = text.find('+', start);
    if (plus == std::string_view::npos) plus = text.size();
    std::string piece = toLower(trimSpace(text.substr(start, plus - start)));
    start = plus + 1;

    if (piece == "alt") {
      spec.Modifiers.push_back(os::HotkeyModifier::Alt);
    } else if (piece == "ctrl" || piece == "control") {
      spec.Modifiers.push_back(os::HotkeyModifier::Control);
    } else if (piece == "shift") {
      spec.Modifiers.push_back(os::HotkeyModifier::Shift);
    } else if (piece == "win" || piece == "windows" || piece == "cmd" || piece == "command") {
      spec.Modifiers.push_back(os::HotkeyModifier::Super);
    } else if (piece.size() == 1) {
      spec.Key = toUpper(piece);
    }
  }
  return spec;
}

Result<void> HotkeyManager::Register(const std::string& id, const std::string& text,
                                     std::function<void()> callback) {
  std::lock_guard lock(mu_);
  // The removal comes before the empty check and the parse, so an empty text or a failed
  // registration leaves the id with nothing registered.
  removeLocked(id);
  if (text.empty()) return {};

  HotkeySpec spec = parseHotkeyStr(text);
  auto registration = facility_.Register(spec.hotkey(), std::move(callback));
  if (!registration) return std::unexpected(registration.error());
  hotkeys_[id] = std::move(*registration);
  return {};
}

void HotkeyManager::Unregister(const std::string& id) {
  std::lock_guard lock(mu_);
  removeLocked(id);
}

void HotkeyManager::unregisterAll() {
  std::lock_guard lock(mu_);
  for (auto& [id, registration] : hotkeys_) registration->Unregister();
  hotkeys_.clear();
}

bool HotkeyManager::isRegistered(const std::string& id) const {
  std::lock_guard lock(mu_);
  return hotkeys_.contains(id);
}

void HotkeyManager::removeLocked(const std::string& id) {
  auto it = hotkeys_.find(id);
  if (it == hotkeys_.end()) return;
  // Stops the listener and releases the combination; a failure there is of no interest.
  it->second->Unregister();
  hotkeys_.erase(it);
}

}  // namespace vh
