#include "app/services/hotkey_manager.h"

#include "base/text.h"

namespace vh {

uint32_t HotkeySpec::modifierMask() const {
  uint32_t mask = 0;
  for (uint32_t m : Modifiers) mask |= m;
  return mask;
}

HotkeySpec parseHotkeyStr(std::string_view text) {
  HotkeySpec spec;
  size_t start = 0;
  while (start <= text.size()) {
    size_t plus = text.find('+', start);
    if (plus == std::string_view::npos) plus = text.size();
    std::string piece = toLower(trimSpace(text.substr(start, plus - start)));
    start = plus + 1;

    if (piece == "alt") {
      spec.Modifiers.push_back(os::MOD_ALT);
    } else if (piece == "ctrl" || piece == "control") {
      spec.Modifiers.push_back(os::MOD_CONTROL);
    } else if (piece == "shift") {
      spec.Modifiers.push_back(os::MOD_SHIFT);
    } else if (piece == "win" || piece == "windows" || piece == "cmd" || piece == "command") {
      spec.Modifiers.push_back(os::MOD_WIN);
    } else if (piece.size() == 1) {
      // Upper-cased, a letter or digit is its own virtual-key code; any other byte passes as is.
      spec.Key = static_cast<unsigned char>(toUpper(piece)[0]);
    }
  }
  return spec;
}

Result<void> HotkeyManager::Register(const std::string& id, const std::string& text,
                                     std::function<void()> callback) {
  std::lock_guard lock(mu_);
  removeLocked(id);
  if (text.empty()) return {};

  HotkeySpec spec = parseHotkeyStr(text);
  auto registration = facility_.Register(spec.modifierMask(), spec.Key, std::move(callback));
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
