// The sway desktop against a real headless sway: monitors, listing, notices, refusals, and a
// compositor that goes away.

#include <gtest/gtest.h>

#include <atomic>

#include "base/clock.h"
#include "os/desktop.h"
#include "os/linux/sway/desktop.h"
#include "tests/sway/support/sway_session.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using swaytest::waitUntil;

// Each test builds its own desktop on the session's IPC socket, so the global environment in
// main() must have started sway before any fixture is made; otherwise socketPath() is still empty.
class SwayDesktopTest : public ::testing::Test {
 protected:
  os::sway::SwayDesktop desktop{swaytest::session().socketPath()};
  // The clock that waitForWindowChange measures its limit against.
  SystemClock clock;
};

// Sway has no primary output, so numbering goes by left edge: x 0 is monitor 1, x 1920 is monitor
// 2 and x 3200 is monitor 3.
TEST_F(SwayDesktopTest, MonitorsAreTheOutputsNumberedByTheirLeftEdge) {
  auto monitors = os::GetMonitors(desktop);
  ASSERT_TRUE(monitors) << monitors.error().message();
  EXPECT_EQ(*monitors, (std::vector<os::Monitor>{{1, 0, 0, 1920, 1080, false},
                                                 {2, 1920, 0, 1280, 1024, false},
                                                 {3, 3200, 0, 1024, 768, false}}));
}

TEST_F(SwayDesktopTest, ANewWindowWakesAWaitAtOnceAndListsWithItsOwner) {
  // The counter is read before the window starts, so a change that lands before the wait begins
  // still counts as new.
  uint64_t seen = desktop.windowChanges();
  auto start = std::chrono::steady_clock::now();
  auto window = swaytest::startTestWindow("woken");
  EXPECT_TRUE(desktop.waitForWindowChange(clock, seen, 10s));
  // The wait's limit is 10 s, so returning under 9 s shows the change notice woke it, not the
  // timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 9s);
  // The handle can resolve later than the notice, so the test polls for it.
  ASSERT_TRUE(waitUntil([&] { return os::findWindowHandle(desktop, window.pid(), "woken") != 0; }));
  auto listed = desktop.listWindows(os::WindowListing::complete);
  ASSERT_TRUE(listed);
  // Exactly one window, because each test process has a fresh compositor.
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ((*listed)[0].pid, static_cast<os::ProcessId>(window.pid()));
  EXPECT_EQ((*listed)[0].state, os::WindowState::shown);
}

// Focus rules ask for the foreground window's program when told; sway tells at every focus
// change, with nothing polled.
TEST_F(SwayDesktopTest, AFocusChangeIsNoticedAndNamesTheFocusedProgram) {
  // One after the other: sway focuses the window mapped last, which must be the second.
  auto first = swaytest::startTestWindow("first");
  auto firstWindow = swaytest::waitForWindow(first.pid());
  auto second = swaytest::startTestWindow("second");
  auto secondWindow = swaytest::waitForWindow(second.pid());
  ASSERT_NE(firstWindow.conId, 0);
  ASSERT_NE(secondWindow.conId, 0);
  ASSERT_TRUE(waitUntil(
      [&] { return desktop.foregroundWindow() == os::WindowHandle(secondWindow.conId); }));

  // Atomic because notices arrive through the desktop while the test thread reads the count.
  std::atomic<int> notices = 0;
  desktop.notifyFocusChanges([&] { ++notices; });
  ASSERT_TRUE(swaytest::swayCommand("[con_id=" + std::to_string(firstWindow.conId) + "] focus"));
  EXPECT_TRUE(waitUntil([&] { return notices > 0; }, 3s));
  EXPECT_EQ(desktop.foregroundWindow(), os::WindowHandle(firstWindow.conId));
  auto path = os::GetActiveWindowExecutablePath(desktop);
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, swaytest::testWindowProgram());
  auto listed = desktop.listWindows(os::WindowListing::placeable);
  ASSERT_TRUE(listed);
  ASSERT_FALSE(listed->empty());
  // The placeable listing runs front to back, so the window just focused comes first.
  EXPECT_EQ((*listed)[0].handle, os::WindowHandle(firstWindow.conId));  // front to back

  // An empty callback stops the notices; the 300 ms sleep then gives any stray notice time to show
  // up in the count.
  desktop.notifyFocusChanges({});
  int before = notices;
  ASSERT_TRUE(swaytest::swayCommand("[con_id=" + std::to_string(secondWindow.conId) + "] focus"));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(notices, before);
}

TEST_F(SwayDesktopTest, APlacementSwayRefusesReportsWhatSwayAnswered) {
  // No container has id 987654, so the error must carry both the program's wording and sway's own
  // answer.
  auto placed = desktop.place(987654, os::Rect::atCorner(0, 0, 300, 200));
  ASSERT_FALSE(placed);
  EXPECT_NE(placed.error().message().find("sway did not place window 987654"), std::string::npos);
  EXPECT_NE(placed.error().message().find("No matching node"), std::string::npos)
      << placed.error().message();
}

TEST_F(SwayDesktopTest, ACompositorThatGoesAwayFailsCallsPromptlyWithAnErrorNamingSway) {
  ASSERT_TRUE(desktop.listWindows(os::WindowListing::complete));
  // Stopping the shared compositor mid-test is harmless because this process ends with this test.
  swaytest::session().stop();
  auto start = std::chrono::steady_clock::now();
  auto listed = desktop.listWindows(os::WindowListing::complete);
  ASSERT_FALSE(listed);
  EXPECT_NE(listed.error().message().find("sway"), std::string::npos) << listed.error().message();
  auto monitors = desktop.monitors();
  ASSERT_FALSE(monitors);
  EXPECT_NE(monitors.error().message().find("sway"), std::string::npos);
  // Advance placement answers unsupported instead of failing when the compositor is gone.
  EXPECT_EQ(desktop.placeInAdvance({1234, ""}, os::Rect::atCorner(0, 0, 10, 10)),
            os::AdvancePlacement::unsupported);
  EXPECT_EQ(desktop.foregroundWindow(), 0u);
  // Five calls in under 3 s: none of them hangs waiting for the vanished socket.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

}  // namespace
}  // namespace vh
