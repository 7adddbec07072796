// The page window against a fake browser that behaves like Edge with a profile of the program's
// own (tests/windows/support/fake_browser.cpp): a start that finds the profile's browser running
// hands its address over and exits, the running one opens the window.
#include "app/windows/page_window.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <map>

#include <gtest/gtest.h>

#include "app/windows/taskbar_identity.h"
#include "app/windows/windows_framework.h"
#include "os/windows/processes.h"
#include "os/windows/wide_text.h"
#include "tests/windows/support/wine_desktop.h"

namespace vh::windows {
namespace {

namespace fs = std::filesystem;
using windowstest::waitUntil;
using namespace std::chrono_literals;

constexpr char address[] = "http://127.0.0.1:4711/?token=ab12";

class PageWindowWithFakeBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    profile_ = fs::temp_directory_path() /
               (L"vornhall-page-window-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++serial));
    fs::create_directories(profile_);
    SetEnvironmentVariableW(L"FAKE_BROWSER_DELAY_MS", L"0");
  }
  void TearDown() override {
    // Whatever browser serves the profile goes with the test.
    for (int i = 0; i < 3; ++i) {
      HWND running = FindWindowExW(HWND_MESSAGE, nullptr, profileWindowClass, profile_.c_str());
      if (running == nullptr) break;
      DWORD pid = 0;
      GetWindowThreadProcessId(running, &pid);
      if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
      }
    }
    std::error_code ignored;
    fs::remove_all(profile_, ignored);
  }

  PageWindow::Opener opener() const {
    return browserOpener(profile_,
                         os::toWide(windowstest::testFolder()) + L"\\vornhall-fake-browser.exe");
  }

  // How often the browser log says each word ("start", "hand-off", "window").
  std::map<std::string, int> browserLog() const {
    std::map<std::string, int> counts;
    std::ifstream log(profile_ / L"browser.log");
    for (std::string word; log >> word;) {
      if (word == "start" || word == "hand-off" || word == "window") ++counts[word];
    }
    return counts;
  }

  static HWND waitForWindow(PageWindow& window) {
    HWND found = nullptr;
    waitUntil([&] { return (found = window.handle()) != nullptr; }, 30s);
    return found;
  }

  fs::path profile_;
};

TEST_F(PageWindowWithFakeBrowser, ADoubleOpenWhileTheBrowserStartsOpensOneWindow) {
  SetEnvironmentVariableW(L"FAKE_BROWSER_DELAY_MS", L"1500");
  PageWindow window(address, opener(), profile_);
  window.show();
  window.show();
  HWND opened = waitForWindow(window);
  ASSERT_NE(opened, nullptr);
  window.show();
  EXPECT_EQ(window.handle(), opened);
  // Anything a second start would have done is logged by now.
  Sleep(1000);
  EXPECT_EQ(browserLog(), (std::map<std::string, int>{{"start", 1}, {"window", 1}}));
}

TEST_F(PageWindowWithFakeBrowser, AStartHandedToTheProfilesRunningBrowserIsFollowedToItsWindow) {
  os::StartOptions background;
  background.program = windowstest::testFolder() + "\\vornhall-fake-browser.exe";
  background.arguments = {"--user-data-dir=" + os::toUtf8(profile_.wstring()), "--background"};
  auto running = os::WindowsProcesses().start(background);
  ASSERT_TRUE(running);
  ASSERT_TRUE(waitUntil([&] {
    return FindWindowExW(HWND_MESSAGE, nullptr, profileWindowClass, profile_.c_str()) != nullptr;
  }));

  std::vector<HWND> identified;
  PageWindow window(address, opener(), profile_, [&](HWND found) { identified.push_back(found); });
  window.show();
  HWND opened = waitForWindow(window);
  ASSERT_NE(opened, nullptr);
  DWORD owner = 0;
  GetWindowThreadProcessId(opened, &owner);
  EXPECT_EQ(owner, static_cast<DWORD>((*running)->pid()));
  EXPECT_EQ(identified, std::vector<HWND>{opened});

  // The window followed is the one minimised and brought back; no second browser starts.
  window.minimise();
  EXPECT_TRUE(waitUntil([&] { return IsIconic(opened) != FALSE; }));
  window.show();
  EXPECT_TRUE(waitUntil([&] { return IsIconic(opened) == FALSE; }));
  Sleep(500);
  EXPECT_EQ(browserLog(),
            (std::map<std::string, int>{{"start", 1}, {"hand-off", 1}, {"window", 1}}));
}

TEST_F(PageWindowWithFakeBrowser, AMaximisedWindowIsKeptByItsNormalPlaceAndItsCloseIsNoticedOnce) {
  PageWindow window(address, opener(), profile_);
  window.setPosition(200, 150);
  window.setSize(950, 650);
  window.show();
  HWND opened = waitForWindow(window);
  ASSERT_NE(opened, nullptr);
  auto kept = [&] {
    WindowGeometry geometry = window.geometry();
    return std::array{geometry.x, geometry.y, geometry.width, geometry.height};
  };
  // Under Wine every monitor has 96 dots per inch: both units agree.
  ASSERT_TRUE(waitUntil([&] {
    return kept() == std::array{200, 150, 950, 650};
  })) << kept()[0]
      << "," << kept()[1] << " " << kept()[2] << "x" << kept()[3];
  ShowWindow(opened, SW_MAXIMIZE);
  ASSERT_TRUE(waitUntil([&] { return IsZoomed(opened) != FALSE; }));
  // Wine answers GetWindowPlacement for another process's window with its current rectangle
  // (its normal one is not reported across processes).
  if (!windowstest::underWine()) {
    EXPECT_EQ(kept(), (std::array{200, 150, 950, 650}));
  }
  EXPECT_FALSE(window.remember());
  ShowWindow(opened, SW_RESTORE);
  ASSERT_TRUE(waitUntil([&] { return IsZoomed(opened) == FALSE; }));
  ASSERT_TRUE(waitUntil([&] { return kept() == std::array{200, 150, 950, 650}; }));

  // Closed with the browser's own button: noticed once, the place kept.
  PostMessageW(opened, WM_CLOSE, 0, 0);
  ASSERT_TRUE(waitUntil([&] { return IsWindow(opened) == FALSE; }));
  EXPECT_TRUE(window.remember());
  EXPECT_FALSE(window.remember());
  EXPECT_EQ(kept(), (std::array{200, 150, 950, 650}));
}

TEST_F(PageWindowWithFakeBrowser, TheWindowCarriesTheProgramsTaskbarIdentity) {
  PageWindow window(address, opener(), profile_, [](HWND found) {
    giveProgramIdentity(found, L"C:\\Programs\\Vornhall\\vornhall.exe");
  });
  window.show();
  HWND opened = waitForWindow(window);
  ASSERT_NE(opened, nullptr);
  std::wstring identity = identityOf(opened);
  // Wine keeps no property store for windows (SHGetPropertyStoreForWindow is not implemented).
  if (!windowstest::underWine() || !identity.empty()) {
    EXPECT_EQ(identity, appUserModelId);
  }
}

TEST_F(PageWindowWithFakeBrowser, AFileDialogIsOwnedByThePageWindowAndOnlyOneOpensAtATime) {
  PageWindow window(address, opener(), profile_);
  window.show();
  HWND opened = waitForWindow(window);
  ASSERT_NE(opened, nullptr);
  WindowsFramework framework(window, {}, {});
  auto first = std::async(std::launch::async, [&] {
    return framework.saveFileDialog(
        {.title = "Export", .defaultFilename = "export.zip", .filters = {}});
  });
  HWND dialog = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        dialog = FindWindowW(L"#32770", L"Export");
        return dialog != nullptr;
      },
      30s));
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), opened);
  EXPECT_EQ(framework.openFileDialog({.title = "Import", .defaultFilename = {}, .filters = {}}),
            "");
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_EQ(first.wait_for(30s), std::future_status::ready);
  EXPECT_EQ(first.get(), "");
}

}  // namespace
}  // namespace vh::windows
