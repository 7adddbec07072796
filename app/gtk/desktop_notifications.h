#pragma once
// Desktop notifications through the freedesktop notification service on the session bus
// (org.freedesktop.Notifications), which every Linux desktop runs. Each notice replaces the one
// shown before it, so a run of activations leaves one notification, not a pile.

#include <cstdint>
#include <mutex>
#include <string>

namespace vh::gtk {

class DesktopNotifications {
 public:
  // Sends the notification and returns without waiting for the service: a desktop without one
  // (or a service that hangs) never holds up the caller. `failure` asks for critical urgency.
  void show(const std::string& summary, const std::string& body, bool failure);

 private:
  void remember(uint32_t id);

  std::mutex mu_;
  uint32_t lastId_ = 0;  // under mu_: the notification the next one replaces
};

}  // namespace vh::gtk
