#pragma once
// System-wide hotkeys: a registration delivers a notice for every press of its combination.

#include <functional>
#include <memory>
#include <thread>

#include "base/error.h"
#include "os/hotkey.h"

namespace vh::os {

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
  // Registers the combination; `onPress` runs on the registration's own listener thread for
  // every key-down. Fails when another program holds the combination or the platform has no
  // such key.
  virtual Result<std::unique_ptr<HotkeyRegistration>> Register(const Hotkey& hotkey,
                                                               std::function<void()> onPress) = 0;
};

}  // namespace vh::os
