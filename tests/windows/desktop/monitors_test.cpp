// Monitors, the display mode, DPI awareness and the virtual desktop switch on the Wine desktop.

#include <gtest/gtest.h>

#include "base/text.h"
#include "os/windows/desktop.h"
#include "os/windows/system_error.h"
#include "os/windows/win32.h"
#include "tests/windows/support/wine_desktop.h"

namespace vh::os {
namespace {

using namespace windowstest;

TEST(WindowsMonitors, TheScreenIsListedAsThePrimaryMonitorOne) {
  WindowsDesktop desktop;
  auto monitors = GetMonitors(desktop);
  ASSERT_TRUE(monitors) << monitors.error().message();
  // Wine shows one monitor for the one Xvfb screen; the ordering of several is covered by the
  // unit tests with a scripted desktop.
  ASSERT_GE(monitors->size(), 1u);
  const Monitor& primary = monitors->front();
  EXPECT_EQ(primary.Index, 1);
  EXPECT_TRUE(primary.IsPrimary);
  EXPECT_EQ(primary.X, 0);
  EXPECT_EQ(primary.Y, 0);
  EXPECT_EQ(primary.Width, ::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(primary.Height, ::GetSystemMetrics(SM_CYSCREEN));
  for (size_t i = 0; i < monitors->size(); ++i) EXPECT_EQ((*monitors)[i].Index, int64_t(i + 1));
}

TEST(WindowsMonitors, RestoringTheStoredDisplayModeSucceedsWhenNothingChangedIt) {
  WindowsDesktop desktop;
  auto restored = desktop.restoreDisplaySettings();
  EXPECT_TRUE(restored) << restored.error().message();
}

TEST(WindowsDesktopPreparation, DpiAwarenessIsSetOnceAndThenRefused) {
  WindowsDesktop desktop;
  // This test program declares no awareness in a manifest, so the first call may set it.
  auto first = desktop.usePhysicalPixels();
  if (underWine()) {
    // Wine refuses every change with ERROR_INVALID_PARAMETER (87): it treats the process as
    // already aware.
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error().message(),
              "failed to set DPI awareness context: " + win::windowsError(87).message());
  } else {
    EXPECT_TRUE(first) << first.error().message();
  }
  // Once fixed, the awareness cannot change again: the caller logs this as a warning.
  auto second = desktop.usePhysicalPixels();
  ASSERT_FALSE(second);
  EXPECT_TRUE(startsWith(second.error().message(), "failed to set DPI awareness context: "));
}

TEST(WindowsDesktopPreparation, DesktopSwitchBelowTwoStartsNothing) {
  WindowsDesktop desktop;
  for (int64_t target : {-1, 0, 1}) EXPECT_TRUE(desktop.switchVirtualDesktop(target));
  auto switched = desktop.switchVirtualDesktop(3);
  // Wine's PowerShell is a stub whose exit code means nothing; on Windows the chord script
  // runs and ends with 0.
  if (!underWine()) {
    EXPECT_TRUE(switched) << switched.error().message();
  }
}

}  // namespace
}  // namespace vh::os
