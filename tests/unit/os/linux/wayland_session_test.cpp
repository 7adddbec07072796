#include "os/linux/wayland_session.h"

#include <gtest/gtest.h>

#include <map>

namespace vh::os {
namespace {

TEST(WaylandSessionTest, OnlyAWaylandSessionGetsTheNotice) {
  struct Case {
    std::map<std::string, std::string> environment;
    bool notice;
  };
  const std::vector<Case> cases = {
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
      {{{"XDG_SESSION_TYPE", "wayland"}}, true},
      {{{"XDG_SESSION_TYPE", "Wayland"}, {"DISPLAY", ":0"}}, true},
      {{{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, false},
      {{{"WAYLAND_DISPLAY", ""}, {"XDG_SESSION_TYPE", "tty"}}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    std::string notice = waylandSessionNotice([&](const char* name) -> const char* {
      auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(!notice.empty(), c.notice) << c.environment.size();
    if (c.notice) {
      EXPECT_NE(notice.find("only X11 (XWayland) windows can be placed"), std::string::npos);
      EXPECT_NE(notice.find("Launching, health checks and teardown work"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace vh::os
