// The Windows desktop's rules that Wine cannot show: which owners host other programs'
// windows, and when the desktop-switch key chord would be dropped.

#include <gtest/gtest.h>

#include "os/windows/desktop.h"

namespace vh::os::win {
namespace {

TEST(WindowsDesktopRules, KnownWindowHostsAreRecognisedByImageNameInAnyCase) {
  for (const char* host : {"explorer.exe", "EXPLORER.EXE", "ApplicationFrameHost.exe",
                           "WindowsTerminal.exe", "OpenConsole.exe", "conhost.exe"})
    EXPECT_TRUE(isWindowHostName(host)) << host;
  for (const char* program : {"notepad.exe", "explorer", "myexplorer.exe", "Code.exe", ""})
    EXPECT_FALSE(isWindowHostName(program)) << program;
}

TEST(WindowsDesktopRules, TheKeyChordIsRefusedWhenTheForegroundMayRunElevated) {
  struct Case {
    ProcessId foreground;
    std::optional<bool> foregroundElevated;
    bool selfElevated;
    bool refused;
  } cases[] = {
      {42, false, false, false},
      {42, true, false, true},
      // An elevated program's token cannot be read from below.
      {42, std::nullopt, false, true},
      // An elevated program may send input to any window.
      {42, true, true, false},
      {42, std::nullopt, true, false},
      // No foreground window: nothing to drop the keys.
      {0, std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    std::string refusal = keyChordRefusal(c.foreground, c.foregroundElevated, c.selfElevated);
    EXPECT_EQ(!refusal.empty(), c.refused)
        << c.foreground << " " << c.foregroundElevated.value_or(-1) << " " << c.selfElevated;
  }
  EXPECT_EQ(keyChordRefusal(42, true, false),
            "the foreground window's program (PID 42) runs as administrator, and Windows drops "
            "the Win+Ctrl+Right key chord sent to it; switch desktops by hand or start Vornhall "
            "as administrator");
}

}  // namespace
}  // namespace vh::os::win
