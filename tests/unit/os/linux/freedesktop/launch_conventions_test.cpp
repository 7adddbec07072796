/*
 * Checks LinuxLaunchConventions, the Linux answers to launch questions. It opens addresses with
 * xdg-open and keeps web view variables with the host. It protects Windows system folders, reports
 * Battle.net's Windows paths and says which game stores can run.
 */
#include <gtest/gtest.h>

#include "os/linux/freedesktop/launch_conventions.h"

namespace vh::os {
namespace {

// Each address gets its own opener. It is passed as one argument unchanged, even with a space in
// it, and no working folder or environment is set. An empty list gives no openers.
TEST(LinuxLaunchConventionsTest, OneXdgOpenPerAddress) {
  LinuxLaunchConventions conventions;
  auto openers = conventions.addressOpeners({"example.org", "https://example.com/a b"});
  ASSERT_EQ(openers.size(), 2u);
  for (const auto& opener : openers) {
    EXPECT_EQ(opener.program, "xdg-open");
    EXPECT_FALSE(opener.workingDirectory.has_value());
    EXPECT_FALSE(opener.environment.has_value());
  }
  EXPECT_EQ(openers[0].arguments, std::vector<std::string>{"example.org"});
  EXPECT_EQ(openers[1].arguments, std::vector<std::string>{"https://example.com/a b"});
  EXPECT_TRUE(conventions.addressOpeners({}).empty());
}

// Names starting with either prefix stay with the host process. The vector comparison also fixes
// their order.
TEST(LinuxLaunchConventionsTest, WebViewVariablesOfBothFrameworksStayWithTheHost) {
  EXPECT_EQ(LinuxLaunchConventions().hostOnlyVariablePrefixes(),
            (std::vector<std::string>{"WEBVIEW2_", "WEBKIT_"}));
}

// These answers are those isWindowsSystemFolder gives, so a Windows-style path still counts on
// Linux.
TEST(LinuxLaunchConventionsTest, TheWindowsSystemFoldersAreProtected) {
  LinuxLaunchConventions conventions;
  EXPECT_TRUE(conventions.isProtectedWorkingDirectory(R"(C:\Program Files\App)"));
  EXPECT_TRUE(conventions.isProtectedWorkingDirectory("/usr/share/system32-tools"));
  EXPECT_FALSE(conventions.isProtectedWorkingDirectory("/opt/tools"));
}

// The launcher paths stay in Windows form even on Linux, in this order: Battle.net.exe first, then
// Battle.net Launcher.exe.
TEST(LinuxLaunchConventionsTest, BattleNetLauncherLocationsAreTheWindowsOnes) {
  EXPECT_EQ(
      LinuxLaunchConventions().battleNetLauncherPaths(),
      (std::vector<std::string>{"C:\\Program Files (x86)\\Battle.net\\Battle.net.exe",
                                "C:\\Program Files (x86)\\Battle.net\\Battle.net Launcher.exe"}));
}

// Only Steam is available. Each other store fails with a message that is checked word for word.
TEST(LinuxLaunchConventionsTest, OnlySteamRunsHereAndTheOthersSaySo) {
  LinuxLaunchConventions conventions;
  EXPECT_TRUE(conventions.storeAvailable(GameStore::Steam));
  const std::pair<GameStore, std::string> missing[] = {
      {GameStore::Xbox, "the Xbox app does not exist on Linux"},
      {GameStore::EA, "the EA app does not exist on Linux"},
      {GameStore::BattleNet, "Battle.net does not exist on Linux"},
  };
  // The reason doubles as the failure label when a store is wrongly reported available.
  for (const auto& [store, reason] : missing) {
    auto available = conventions.storeAvailable(store);
    ASSERT_FALSE(available) << reason;
    EXPECT_EQ(available.error().message(), reason);
  }
}

}  // namespace
}  // namespace vh::os
