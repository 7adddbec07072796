#include "os/linux/desktop_choice.h"

#include <gtest/gtest.h>

#include <map>

#include "os/linux/sway/desktop.h"
#include "os/linux/sway/hotkeys.h"
#include "os/linux/wayland_session.h"
#include "os/linux/x11/desktop.h"
#include "os/linux/x11/hotkeys.h"
#include "tests/unit/os/linux/sway/fake_sway_server.h"

namespace vh::os {
namespace {

using sway::MessageType;
using sway::testing::FakeSwayServer;

// sway when SWAYSOCK names a socket that answers, X11 otherwise; each desktop brings its own
// hotkeys, and the start line says which desktop places windows.
TEST(DesktopChoice, SwayWhenItsSocketAnswersOtherwiseX11WithTheLineOfItsSession) {
  FakeSwayServer answering([](MessageType type, const std::string&) -> std::optional<std::string> {
    if (type == MessageType::subscribe) return FakeSwayServer::reply(type, R"({"success":true})");
    return FakeSwayServer::reply(type, R"({"major":1,"minor":7})");
  });
  FakeSwayServer silent([](MessageType, const std::string&) { return std::nullopt; });
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    bool sway;
  };
  const std::vector<Case> cases = {
      {"sway session", {{"SWAYSOCK", answering.path()}, {"WAYLAND_DISPLAY", "wayland-1"}}, true},
      {"a socket that does not answer",
       {{"SWAYSOCK", silent.path()}, {"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":0"}},
       false},
      {"a socket that is gone", {{"SWAYSOCK", "/nonexistent/sway.sock"}, {"DISPLAY", ":0"}}, false},
      {"X11 session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, false},
      {"Wayland session with XWayland",
       {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}},
       false},
      {"no session variables", {}, false},
      // KWin is looked for on the session bus only; a bus that cannot be reached leaves X11.
      {"Wayland session whose session bus does not answer",
       {{"WAYLAND_DISPLAY", "wayland-0"},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vornhall-test-bus"}},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto getEnvironment = [&](const char* name) -> const char* {
      auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    auto [desktop, hotkeys] = chooseDesktop(getEnvironment);
    if (c.sway) {
      ASSERT_TRUE(dynamic_cast<sway::SwayDesktop*>(desktop.get()));
      EXPECT_TRUE(dynamic_cast<sway::SwayHotkeyFacility*>(hotkeys.get()));
      EXPECT_NE(desktop->placementLimits().find("Windows are placed through sway"),
                std::string::npos);
    } else {
      ASSERT_TRUE(dynamic_cast<LinuxDesktop*>(desktop.get()));
      EXPECT_TRUE(dynamic_cast<X11HotkeyFacility*>(hotkeys.get()));
      EXPECT_EQ(desktop->placementLimits(), x11PlacementNotice(getEnvironment));
    }
    // Only GNOME Shell without the program's extension has something to turn on.
    EXPECT_FALSE(desktop->offersPlacementExtension());
    EXPECT_FALSE(desktop->enablePlacementExtension());
  }
}

}  // namespace
}  // namespace vh::os
