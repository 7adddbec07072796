// Window owners the engine treats apart, as real processes on the Wine desktop: a process
// that hosts other programs' windows (the shell, the store apps' frame host), and the browser
// that shows the program's own page, which a layout capture leaves out.

#include <gtest/gtest.h>

#include <filesystem>

#include "base/utf8_path.h"
#include "os/windows/desktop.h"
#include "os/windows/win32.h"
#include "tests/windows/support/wine_desktop.h"

namespace vh::os {
namespace {

using namespace windowstest;
namespace fs = std::filesystem;

// A copy of the test-window program under the given file name, in a folder of its own.
class ProgramCopy {
 public:
  explicit ProgramCopy(const std::wstring& fileName)
      : folder_(fs::temp_directory_path() / pathFromUtf8(uniqueName("vh-owner"))) {
    fs::create_directories(folder_);
    fs::copy_file(pathFromUtf8(testWindowProgram()), folder_ / fileName);
    path_ = utf8Text(folder_ / fileName);
  }
  ~ProgramCopy() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  fs::path folder_;
  std::string path_;
};

bool captured(WindowsDesktop& desktop, const std::string& title) {
  auto windows = GetVisibleWindows(desktop, "vornhall.exe");
  EXPECT_TRUE(windows) << windows.error().message();
  for (const auto& w : windows.value_or(std::vector<CapturedWindow>{}))
    if (w.Title == title) return true;
  return false;
}

TEST(WindowsWindowOwners, TheShellAndWindowHostsAreNeverOrdinaryOwners) {
  WindowsDesktop desktop;
  ProgramCopy frameHost(L"ApplicationFrameHost.exe");
  TestWindow hosted({.title = "a store app", .program = frameHost.path()});
  TestWindow plain({.title = "an ordinary program"});
  ASSERT_NE(hosted.window(), 0u);
  ASSERT_NE(plain.window(), 0u);
  EXPECT_TRUE(desktop.hostsOtherWindows(hosted.pid()));
  EXPECT_FALSE(desktop.hostsOtherWindows(plain.pid()));
  EXPECT_FALSE(desktop.hostsOtherWindows(0));

  // Wine's desktop belongs to its explorer.exe, as Windows' belongs to the shell.
  DWORD shell = 0;
  if (HWND shellWindow = ::GetShellWindow()) ::GetWindowThreadProcessId(shellWindow, &shell);
  if (shell != 0) {
    EXPECT_TRUE(desktop.hostsOtherWindows(shell));
  }
}

TEST(WindowsWindowOwners, CaptureLeavesOutThePageInTheBrowserTheProgramStarted) {
  WindowsDesktop desktop;
  ProgramCopy browser(L"msedge.exe");
  // Started by this process, like the page's browser: its window is the program's own.
  TestWindow page({.title = "page in its browser", .program = browser.path()});
  TestWindow other({.title = "another program's window"});
  ASSERT_NE(page.window(), 0u);
  ASSERT_NE(other.window(), 0u);
  EXPECT_TRUE(desktop.showsOwnPage(page.pid()));
  EXPECT_FALSE(desktop.showsOwnPage(other.pid()));
  EXPECT_FALSE(captured(desktop, "page in its browser"));
  EXPECT_TRUE(captured(desktop, "another program's window"));
}

}  // namespace
}  // namespace vh::os
