// RandR's notices of a monitor defined or removed reaching the desktop's monitor notices, and
// nothing after the notices end.

#include <gtest/gtest.h>

#include <atomic>

#include "os/linux/x11/desktop.h"
#include "tests/x11/support/x_session.h"

namespace vh::os {
namespace {

using namespace std::chrono_literals;
using namespace x11test;

void xrandr(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"xrandr"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ASSERT_EQ(runCommand(argv).exitCode, 0);
}

TEST(LinuxMonitorChanges, AMonitorDefinedOrRemovedIsNoticedUntilTheNoticesEnd) {
  LinuxDesktop desktop;
  std::atomic<int> notices = 0;
  desktop.notifyMonitorChanges([&] { ++notices; });

  const std::vector<std::vector<std::string>> changes = {
      {"--delmonitor", "RIGHT"},
      {"--setmonitor", "RIGHT", "880/233x1440/381+4480+0", "none"},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.front());
    const int before = notices.load();
    xrandr(change);
    EXPECT_TRUE(waitUntil([&] { return notices.load() > before; }));
  }
  auto monitors = desktop.monitors();
  ASSERT_TRUE(monitors);
  EXPECT_EQ(monitors->size(), 3u);

  desktop.notifyMonitorChanges(nullptr);
  const int ended = notices.load();
  xrandr({"--delmonitor", "RIGHT"});
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(notices.load(), ended);
}

}  // namespace
}  // namespace vh::os
