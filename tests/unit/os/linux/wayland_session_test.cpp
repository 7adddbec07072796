/*
 * Checks the notice telling the user how windows can be placed in the current session. The notice
 * is built from environment variables read through a lookup function. Each case lists phrases the
 * notice must hold and phrases it must not.
 */
#include "os/linux/wayland_session.h"

#include <gtest/gtest.h>

#include <map>

namespace vh::os {
namespace {

TEST(WaylandSessionTest, TheX11NoticeSaysWhatPlacesWindowsAndWhatTheUserCanDo) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::vector<std::string> says;
    std::vector<std::string> neverSays;
  };
  // An X11 session never mentions Wayland. WAYLAND_DISPLAY with DISPLAY means only XWayland
  // windows can be placed, and a capitalised "Wayland" session type counts the same. Wayland
  // without DISPLAY leaves nothing to place with. An empty WAYLAND_DISPLAY under a tty session
  // counts as no Wayland at all.
  const std::vector<Case> cases = {
      {{{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}},
       {"Windows are placed through X11 (DISPLAY :0)."},
       {"Wayland", "XWayland"}},
      {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":1"}},
       {"only X11 (XWayland) windows can be placed", "run Vornhall in sway, KDE Plasma or GNOME",
        "GDK_BACKEND=x11", "log in to an X11 session",
        "Launching, health checks and teardown work"},
       {}},
      {{{"XDG_SESSION_TYPE", "Wayland"}, {"DISPLAY", ":0"}},
       {"only X11 (XWayland) windows can be placed"},
       {}},
      {{{"XDG_SESSION_TYPE", "wayland"}},
       {"no desktop can place windows here", "run Vornhall in sway, KDE Plasma or GNOME"},
       {"only X11"}},
      {{{"WAYLAND_DISPLAY", ""}, {"XDG_SESSION_TYPE", "tty"}},
       {"No desktop to place windows on", "SWAYSOCK", "DISPLAY"},
       {"Wayland session"}},
  };
  for (const auto& c : cases) {
    // The lookup returns nullptr for a variable the case leaves out, as getenv does for an unset
    // one.
    std::string notice = x11PlacementNotice([&](const char* name) -> const char* {
      auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    SCOPED_TRACE(notice);
    for (const auto& part : c.says) EXPECT_NE(notice.find(part), std::string::npos) << part;
    for (const auto& part : c.neverSays) EXPECT_EQ(notice.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace vh::os
