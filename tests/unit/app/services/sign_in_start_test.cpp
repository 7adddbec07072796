/*
 * Tests runAutoStartSync, which asks the shell to set or clear auto-start for the running
 * executable and logs the outcome to the given sink.
 */
#include "app/services/sign_in_start.h"

#include <gtest/gtest.h>

#include "tests/fakes/fake_processes.h"
#include "tests/fakes/fake_services.h"
#include "tests/unit/support/test_log.h"

namespace vh {
namespace {

using testing::FakeProcesses;
using testing::FakeShell;
using testing::LogCollector;

// Both calls pass the executable path that processes reports. Enabling logs a confirmation and
// disabling logs nothing. Once the shell is set to fail, the failure text is logged under ERROR.
TEST(SignInStartTest, SyncWritesTheEntryForTheRunningExecutable) {
  FakeProcesses processes;
  FakeShell shell;
  LogCollector on, off, refused;
  runAutoStartSync(shell, processes, true, on.sink());
  runAutoStartSync(shell, processes, false, off.sink());
  EXPECT_EQ(shell.autoStarts(),
            (std::vector<std::pair<bool, std::string>>{{true, "/opt/vornhall/vornhall"},
                                                       {false, "/opt/vornhall/vornhall"}}));
  EXPECT_EQ(on.lines(), std::vector<std::string>{
                            "[SYSTEM] Auto-start Vornhall is enabled and verified in registry."});
  EXPECT_TRUE(off.lines().empty());

  shell.failAutoStart("permission denied");
  runAutoStartSync(shell, processes, true, refused.sink());
  EXPECT_EQ(refused.lines(),
            std::vector<std::string>{
                "[ERROR] Failed to sync auto-start registry on startup: permission denied"});
}

}  // namespace
}  // namespace vh
