#include "os/linux/desktop_choice.h"

#include <gtest/gtest.h>

#include <map>

#include "os/linux/wayland_session.h"
#include "os/linux/x11/desktop.h"
#include "os/linux/x11/hotkeys.h"

namespace vh::os {
namespace {

// Every Linux session places windows through X11 today; in a Wayland session that desktop
// carries the notice of what XWayland cannot place, which the program shows at start.
TEST(DesktopChoice, EverySessionGetsTheX11DesktopWithTheLimitsOfItsSession) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    bool waylandNotice;
  };
  const std::vector<Case> cases = {
      {"X11 session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, false},
      {"Wayland session with XWayland",
       {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}},
       true},
      {"no session variables", {}, false},
      // KWin is looked for on the session bus only; a bus that cannot be reached leaves X11.
      {"Wayland session whose session bus does not answer",
       {{"WAYLAND_DISPLAY", "wayland-0"},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vornhall-test-bus"}},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto getEnvironment = [&](const char* name) -> const char* {
      auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    auto [desktop, hotkeys] = chooseDesktop(getEnvironment);
    ASSERT_TRUE(dynamic_cast<LinuxDesktop*>(desktop.get()));
    EXPECT_TRUE(dynamic_cast<X11HotkeyFacility*>(hotkeys.get()));
    if (c.waylandNotice)
      EXPECT_EQ(desktop->placementLimits(), waylandSessionNotice(getEnvironment));
    else
      EXPECT_EQ(desktop->placementLimits(), "");
  }
}

}  // namespace
}  // namespace vh::os
