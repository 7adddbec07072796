// Helper programs of the Windows platform that must never show themselves, and the drives the
// game icon search walks.

#include <gtest/gtest.h>

#include "os/windows/game_icons.h"
#include "os/windows/powershell.h"
#include "os/windows/win32.h"
#include "tests/fakes/fake_processes.h"

namespace vh::os {
namespace {

TEST(WindowsHelperPrograms, PowerShellRunsWithoutAnyConsoleWindow) {
  // With Windows Terminal as the default terminal, a hidden window alone may still show one.
  testing::FakeProcesses processes;
  ASSERT_TRUE(win::runPowerShell(processes, "exit 0"));
  auto starts = processes.starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].program, "powershell");
  EXPECT_TRUE(starts[0].noConsoleWindow);
  EXPECT_TRUE(starts[0].hiddenWindow);
}

TEST(WindowsHelperPrograms, OnlyLocalDrivesAreWalkedForGames) {
  EXPECT_TRUE(win::driveMayHoldGames(DRIVE_FIXED));
  EXPECT_TRUE(win::driveMayHoldGames(DRIVE_REMOVABLE));
  // A disconnected network drive would hold the walk until the network gives up.
  for (unsigned type : {DRIVE_REMOTE, DRIVE_NO_ROOT_DIR, DRIVE_UNKNOWN, DRIVE_CDROM, DRIVE_RAMDISK})
    EXPECT_FALSE(win::driveMayHoldGames(type)) << type;
}

}  // namespace
}  // namespace vh::os
