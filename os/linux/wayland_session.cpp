#include "os/linux/wayland_session.h"

#include "base/text.h"

namespace vh::os {

std::string waylandSessionNotice(const std::function<const char*(const char*)>& getEnvironment) {
  const char* display = getEnvironment("WAYLAND_DISPLAY");
  const char* type = getEnvironment("XDG_SESSION_TYPE");
  bool wayland = (display && *display) || (type && toLower(type) == "wayland");
  if (!wayland) return {};
  return "Wayland session: only X11 (XWayland) windows can be placed; windows of native Wayland "
         "programs stay where the compositor puts them. Launching, health checks and teardown "
         "work for every program.";
}

}  // namespace vh::os
