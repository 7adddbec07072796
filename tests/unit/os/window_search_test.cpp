#include <gtest/gtest.h>

#include "os/desktop.h"
#include "tests/fakes/fake_desktop.h"

namespace vh::os {
namespace {

using testing::FakeDesktop;

// Front to back: a hidden window of process 10, an untitled one of 10, a notes window of 20,
// the editor of 10, a second notes window of 30, a minimised terminal of 40 and a mail window
// of 50 on another desktop.
void stackWindows(FakeDesktop& d) {
  d.addWindow(
      {.handle = 1, .title = "Hidden Editor", .pid = 10, .state = WindowState::hiddenBySystem});
  d.addWindow({.handle = 2, .title = "", .pid = 10});
  d.addWindow({.handle = 3, .title = "Meeting NOTES", .pid = 20});
  d.addWindow({.handle = 4, .title = "Editor - main.cpp", .pid = 10});
  d.addWindow({.handle = 5, .title = "notes (2)", .pid = 30});
  d.addWindow({.handle = 6, .title = "Terminal", .pid = 40, .state = WindowState::minimised});
  d.addWindow({.handle = 7, .title = "Mail", .pid = 50, .state = WindowState::onOtherDesktop});
}

struct SearchCase {
  const char* name;
  ProcessId pid;
  const char* match;
  WindowHandle expected;
};

class FindWindowHandle : public ::testing::TestWithParam<SearchCase> {};

TEST_P(FindWindowHandle, FrontmostVisibleWindowThatPassesWins) {
  FakeDesktop desktop;
  stackWindows(desktop);
  EXPECT_EQ(findWindowHandle(desktop, GetParam().pid, GetParam().match), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Searches, FindWindowHandle,
    ::testing::Values(
        // By title: case-insensitive substring, whichever process owns it; hidden ones skipped.
        SearchCase{"TitleSubstringIgnoresCase", 0, "notes", 3},
        SearchCase{"TitleSkipsHiddenWindows", 0, "EDITOR", 4},
        SearchCase{"TitleWithoutMatch", 0, "browser", 0},
        // A placement brings these before the user: they are found too.
        SearchCase{"MinimisedWindowByTitle", 0, "terminal", 6},
        SearchCase{"WindowOnOtherDesktopByProcess", 50, "", 7},
        // By process: its frontmost visible titled window.
        SearchCase{"ProcessWithoutMatchTakesItsFirstTitledWindow", 10, "", 4},
        SearchCase{"AFrontWindowOfAnotherProcessWinsOnTitle", 30, "notes", 3},
        // The process's own windows do not match: the title alone decides.
        SearchCase{"ProcessFallsBackToTitle", 10, "notes", 3},
        SearchCase{"UnknownProcessWithoutMatch", 77, "", 0},
        SearchCase{"NeitherProcessNorMatch", 0, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vh::os
