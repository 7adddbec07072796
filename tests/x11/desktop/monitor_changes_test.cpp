// RandR's notices of a changed output reaching the desktop's monitor notices, and nothing after
// the notices end.

#include <gtest/gtest.h>

#include <atomic>

#include "os/linux/x11/desktop.h"
#include "tests/x11/support/x_session.h"

namespace vh::os {
namespace {

using namespace std::chrono_literals;
using namespace x11test;

TEST(LinuxMonitorChanges, AnOutputsNewModeIsNoticedUntilTheNoticesEnd) {
  LinuxDesktop desktop;
  std::atomic<int> notices = 0;
  desktop.notifyMonitorChanges([&] { ++notices; });

  // Narrower, then back to the screen's own size.
  for (auto [width, height] : {std::pair{4480, 1440}, std::pair{5360, 1440}}) {
    SCOPED_TRACE(width);
    const int before = notices.load();
    setScreenOutputMode(width, height);
    EXPECT_TRUE(waitUntil([&] { return notices.load() > before; }));
  }

  desktop.notifyMonitorChanges(nullptr);
  std::this_thread::sleep_for(300ms);  // the last change's notices may still arrive
  const int ended = notices.load();
  setScreenOutputMode(4480, 1440);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(notices.load(), ended);
}

}  // namespace
}  // namespace vh::os
