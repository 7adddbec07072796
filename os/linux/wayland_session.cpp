#include "os/linux/wayland_session.h"

#include "base/text.h"

namespace vh::os {

bool isWaylandSession(const std::function<const char*(const char*)>& getEnvironment) {
  const char* display = getEnvironment("WAYLAND_DISPLAY");
  const char* type = getEnvironment("XDG_SESSION_TYPE");
  return (display && *display) || (type && toLower(type) == "wayland");
}

std::string waylandSessionNotice(const std::function<const char*(const char*)>& getEnvironment) {
  if (!isWaylandSession(getEnvironment)) return {};
  return "Wayland session: only X11 (XWayland) windows can be placed; windows of native Wayland "
         "programs stay where the compositor puts them. Launching, health checks and teardown "
         "work for every program.";
}

}  // namespace vh::os
