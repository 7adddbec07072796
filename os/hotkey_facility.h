#pragma once
// System-wide hotkeys: a registration delivers a notice for every press of its combination.

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "base/error.h"

namespace vh::os {

// Modifier bits as the Windows hotkey API numbers them.
inline constexpr uint32_t MOD_ALT = 0x0001;
inline constexpr uint32_t MOD_CONTROL = 0x0002;
inline constexpr uint32_t MOD_SHIFT = 0x0004;
inline constexpr uint32_t MOD_WIN = 0x0008;

// Waits for a listener thread that was told to stop. From a notice on that thread itself, which
// cannot wait for itself, the thread is let go and finishes after the notice.
inline void finishListenerThread(std::thread& thread) {
  if (thread.get_id() == std::this_thread::get_id())
    thread.detach();
  else
    thread.join();
}

class HotkeyRegistration {
 public:
  virtual ~HotkeyRegistration() = default;
  // Stops the notices and releases the combination; returns promptly. Safe to call twice.
  virtual void Unregister() = 0;
};

class HotkeyFacility {
 public:
  virtual ~HotkeyFacility() = default;
  // Registers modifiers + Windows virtual-key code; `onPress` runs on the registration's own
  // listener thread for every key-down. Fails when another program holds the combination.
  virtual Result<std::unique_ptr<HotkeyRegistration>> Register(uint32_t modifiers, uint32_t key,
                                                               std::function<void()> onPress) = 0;
};

}  // namespace vh::os
