/*
 * Checks GetVisibleWindows, which turns a fake desktop's window listing into captured windows, and
 * GetActiveWindowExecutablePath. Capture keeps only ordinary program windows that are large
 * enough, placed within bounds and in a state whose place can be restored. It gives one record per
 * process, taken from that process's frontmost window. Each record names the monitor holding the
 * window's centre and uses coordinates relative to that monitor. Windows of processes that host
 * other programs' windows, and shell windows, are dropped with a line to an optional callback, and
 * listing failures come back unchanged.
 */
#include <gtest/gtest.h>

#include "os/desktop.h"
#include "tests/fakes/fake_desktop.h"

namespace vh::os {
namespace {

using testing::FakeDesktop;
using testing::FakeWindow;

// Owns every plain window; its path is registered so its owner can be read.
constexpr ProcessId kAppPid = 40;
constexpr const char* kAppPath = "C:\\Apps\\Editor\\editor.exe";

// A window that passes every filter unless the case changes one property.
FakeWindow plainWindow(WindowHandle handle = 1) {
  // Rects are left, top, right, bottom: {10, 20, 810, 620} is an 800 × 600 window at (10, 20).
  return {.handle = handle, .title = "Report - Editor", .pid = kAppPid, .rect = {10, 20, 810, 620}};
}

// change applies the single difference from the plain window, to the window or the desktop, before
// it is added. captured says whether it must survive the filters, and a plain function pointer
// means the lambdas capture nothing.
struct FilterCase {
  const char* name;
  void (*change)(FakeWindow&, FakeDesktop&);
  bool captured;
};

class WindowCaptureFilter : public ::testing::TestWithParam<FilterCase> {};

// Each case starts from a fresh desktop holding one window and expects one record or none.
// "vornhall.exe" names the program's own executable, whose windows are left out.
TEST_P(WindowCaptureFilter, KeepsOnlyTheUsersApplicationWindows) {
  FakeDesktop desktop;
  desktop.setProcessPath(kAppPid, kAppPath);
  FakeWindow window = plainWindow();
  GetParam().change(window, desktop);
  desktop.addWindow(window);
  auto windows = GetVisibleWindows(desktop, "vornhall.exe");
  ASSERT_TRUE(windows);
  EXPECT_EQ(windows->size(), GetParam().captured ? 1u : 0u);
}

void title(FakeWindow& w, const char* t) {
  w.title = t;
}
void path(FakeDesktop& d, const char* p) {
  d.setProcessPath(kAppPid, p);
}
void rect(FakeWindow& w, Rect r) {
  w.rect = r;
}

void setState(FakeWindow& w, WindowState state) {
  w.state = state;
}

// A layout holds the windows whose place it can tell: shown, minimised, or on another desktop
// the listing names; never hidden ones.
INSTANTIATE_TEST_SUITE_P(
    States, WindowCaptureFilter,
    ::testing::Values(
        FilterCase{"Shown", [](FakeWindow& w, FakeDesktop&) { setState(w, WindowState::shown); },
                   true},
        FilterCase{"Minimised",
                   [](FakeWindow& w, FakeDesktop&) { setState(w, WindowState::minimised); }, true},
        FilterCase{"OnOtherDesktop",
                   [](FakeWindow& w, FakeDesktop&) { setState(w, WindowState::onOtherDesktop); },
                   false},
        FilterCase{"OnOtherNamedDesktop",
                   [](FakeWindow& w, FakeDesktop&) {
                     // A window on another desktop is kept only when the listing names that
                     // desktop.
                     setState(w, WindowState::onOtherDesktop);
                     w.desktop = 2;
                   },
                   true},
        FilterCase{"MinimisedAndParkedWithItsNormalPlace",
                   [](FakeWindow& w, FakeDesktop&) {
                     setState(w, WindowState::minimised);
                     // The parked rect lies beyond the −10000 bound, yet the window is kept
                     // because it is minimised and has a normal place.
                     rect(w, {-32000, -32000, -31840, -31972});
                     w.normal = {10, 20, 810, 620};
                   },
                   true},
        FilterCase{"HiddenBySystem",
                   [](FakeWindow& w, FakeDesktop&) { setState(w, WindowState::hiddenBySystem); },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// Titles are refused only when whole, and without regard to case, as START shows; "Settings -
// Notepad" passes. A missing owner (pid 0), an owner with no registered path (pid 99) and an empty
// path are refused. A path ending in explorer.exe in any case is refused, as is one in a System32
// folder. So are the program's own executable named in another case and a process marked as
// showing the program's own page.
INSTANTIATE_TEST_SUITE_P(
    Filters, WindowCaptureFilter,
    ::testing::Values(
        FilterCase{"Plain", [](FakeWindow&, FakeDesktop&) {}, true},
        FilterCase{"DesktopOrDock", [](FakeWindow& w, FakeDesktop&) { w.shellWindow = true; },
                   false},
        FilterCase{"Untitled", [](FakeWindow& w, FakeDesktop&) { title(w, ""); }, false},
        FilterCase{"Settings", [](FakeWindow& w, FakeDesktop&) { title(w, "Settings"); }, false},
        FilterCase{"StartUpperCase", [](FakeWindow& w, FakeDesktop&) { title(w, "START"); }, false},
        FilterCase{"ProgramManager",
                   [](FakeWindow& w, FakeDesktop&) { title(w, "Program Manager"); }, false},
        FilterCase{"MicrosoftStore",
                   [](FakeWindow& w, FakeDesktop&) { title(w, "Microsoft Store"); }, false},
        FilterCase{"TitleOnlyContainsSettings",
                   [](FakeWindow& w, FakeDesktop&) { title(w, "Settings - Notepad"); }, true},
        FilterCase{"NoOwner", [](FakeWindow& w, FakeDesktop&) { w.pid = 0; }, false},
        FilterCase{"OwnerCannotBeOpened", [](FakeWindow& w, FakeDesktop&) { w.pid = 99; }, false},
        FilterCase{"EmptyPath", [](FakeWindow&, FakeDesktop& d) { path(d, ""); }, false},
        FilterCase{"Explorer",
                   [](FakeWindow&, FakeDesktop& d) { path(d, "C:\\Windows\\explorer.exe"); },
                   false},
        FilterCase{"ExplorerInsideAnotherName",
                   [](FakeWindow&, FakeDesktop& d) { path(d, "D:\\Tools\\MyExplorer.EXE"); },
                   false},
        FilterCase{
            "SystemDirectory",
            [](FakeWindow&, FakeDesktop& d) { path(d, "C:\\WINDOWS\\System32\\notepad.exe"); },
            false},
        FilterCase{"OwnProgram",
                   [](FakeWindow&, FakeDesktop& d) {
                     path(d, "C:\\Program Files\\Vornhall\\Vornhall.exe");
                   },
                   false},
        // The program's page in a browser window the program opened: another process owns it.
        FilterCase{"OwnPageInABrowser",
                   [](FakeWindow&, FakeDesktop& d) { d.setOwnPageProcess(kAppPid); }, false},
        FilterCase{"Width100",
                   [](FakeWindow& w, FakeDesktop&) {
                     // Width and height must exceed 100: a window 100 wide or high is refused and
                     // one of 101 is kept.
                     rect(w, {0, 0, 100, 500});
                   },
                   false},
        FilterCase{"Width101",
                   [](FakeWindow& w, FakeDesktop&) {
                     rect(w, {0, 0, 101, 500});
                   },
                   true},
        FilterCase{"Height100",
                   [](FakeWindow& w, FakeDesktop&) {
                     rect(w, {0, 0, 500, 100});
                   },
                   false},
        FilterCase{"Height101",
                   [](FakeWindow& w, FakeDesktop&) {
                     rect(w, {0, 0, 500, 101});
                   },
                   true},
        FilterCase{"LeftAtMinus10000",
                   [](FakeWindow& w, FakeDesktop&) {
                     // Left and top may reach −10000: −10000 is kept, −10001 refused.
                     rect(w, {-10000, 0, -9000, 500});
                   },
                   true},
        FilterCase{"LeftAtMinus10001",
                   [](FakeWindow& w, FakeDesktop&) {
                     rect(w, {-10001, 0, -9000, 500});
                   },
                   false},
        FilterCase{"TopAtMinus10001",
                   [](FakeWindow& w, FakeDesktop&) {
                     rect(w, {0, -10001, 500, -9000});
                   },
                   false},
        FilterCase{"ParkedMinimised",
                   [](FakeWindow& w, FakeDesktop&) {
                     // Parked at −32000 but not minimised, the window fails the position bound and
                     // nothing else keeps it.
                     rect(w, {-32000, -32000, -31840, -31972});
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// GetMonitors makes the primary monitor 1 and the one at 3440 monitor 2, and expected records use
// those numbers.
class WindowCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop.setProcessPath(kAppPid, kAppPath);
    // Primary at 0, a second monitor to its right at 3440.
    desktop.setMonitors({{3440, 0, 1920, 1080, false}, {0, 0, 3440, 1440, true}});
  }
  // Expects exactly one record. On an empty result it returns a default CapturedWindow, so the
  // comparison fails instead of reading past the end.
  CapturedWindow only() {
    auto windows = GetVisibleWindows(desktop, "vornhall.exe");
    EXPECT_TRUE(windows);
    EXPECT_EQ(windows->size(), 1u);
    return windows->empty() ? CapturedWindow{} : windows->front();
  }
  FakeDesktop desktop;
};

// The centre (3940, 400) lies in monitor 2, which starts at x 3440. So x 3540 becomes 100, y stays
// 100 and the size is 800 × 600.
TEST_F(WindowCapture, CoordinatesAreRelativeToTheMonitorHoldingTheCentre) {
  auto w = plainWindow();
  w.rect = {3540, 100, 4340, 700};
  desktop.addWindow(w);
  EXPECT_EQ(only(), (CapturedWindow{"Report - Editor", kAppPath, 2, 100, 100, 800, 600}));
}

TEST_F(WindowCapture, OnThePrimaryAtTheOriginScreenCoordinatesAreKept) {
  desktop.addWindow(plainWindow());
  // Monitor 1 has its origin at (0, 0), so relative and screen coordinates coincide.
  EXPECT_EQ(only(), (CapturedWindow{"Report - Editor", kAppPath, 1, 10, 20, 800, 600}));
}

// Monitors are tried in numbered order and the first whose range holds the centre wins. An x
// exactly on the shared edge therefore goes to monitor 1, whose origin leaves x 3040 as it was.
TEST_F(WindowCapture, ACentreOnASharedEdgeBelongsToTheFirstMonitorInOrder) {
  auto w = plainWindow();
  w.rect = {3040, 100, 3840, 700};  // centre x 3440: right edge of 1, left edge of 2
  desktop.addWindow(w);
  CapturedWindow c = only();
  EXPECT_EQ(c.Monitor, 1);
  EXPECT_EQ(c.X, 3040);
}

TEST_F(WindowCapture, ACentreOutsideEveryMonitorCountsAsMonitorOne) {
  auto w = plainWindow();
  // The centre (6400, 2300) lies in neither monitor.
  w.rect = {6000, 2000, 6800, 2600};
  desktop.addWindow(w);
  CapturedWindow c = only();
  EXPECT_EQ(c.Monitor, 1);
  EXPECT_EQ(c.X, 6000);  // relative to the primary at (0, 0)
  EXPECT_EQ(c.Y, 2000);
}

TEST_F(WindowCapture, CentreIsRoundedDownForOddSizes) {
  auto w = plainWindow();
  w.rect = {3339, 0, 3540, 500};  // width 201: centre 3339 + 100 = 3439, inside the primary
  desktop.addWindow(w);
  EXPECT_EQ(only().Monitor, 1);
}

TEST_F(WindowCapture, WithoutAMonitorListEveryWindowIsOnMonitorOneInScreenCoordinates) {
  // With no monitor list there is only the screen origin to measure from, so x 3540 is kept and
  // the monitor is 1.
  desktop.failMonitors("failed to enumerate monitors: boom");
  auto w = plainWindow();
  w.rect = {3540, 100, 4340, 700};
  desktop.addWindow(w);
  EXPECT_EQ(only(), (CapturedWindow{"Report - Editor", kAppPath, 1, 3540, 100, 800, 600}));
}

// Records keep the enumeration order rather than being sorted by title, and each title keeps its
// case.
TEST_F(WindowCapture, KeepsEnumerationOrderAndTheTitleAsRead) {
  auto front = plainWindow(1);
  front.title = "ZEBRA notes";
  auto back = plainWindow(2);
  back.title = "alpha";
  // A process of its own, so the one-record-per-process rule does not fold this window into front.
  back.pid = kAppPid + 1;
  desktop.setProcessPath(back.pid, kAppPath);
  desktop.addWindow(front);
  desktop.addWindow(back);
  auto windows = GetVisibleWindows(desktop, "vornhall.exe");
  ASSERT_TRUE(windows);
  ASSERT_EQ(windows->size(), 2u);
  EXPECT_EQ((*windows)[0].Title, "ZEBRA notes");
  EXPECT_EQ((*windows)[1].Title, "alpha");
}

// Windows 1 and 3 share the editor's process. Only window 1, listed first and on the primary,
// gives a record, and window 3 on monitor 2 leaves no trace. The launch registered for the editor
// fills in its arguments and working directory.
TEST_F(WindowCapture, EachProcessGivesOneRecordFromItsFrontMostWindowWithItsCommand) {
  constexpr ProcessId other = kAppPid + 1;
  desktop.setProcessPath(other, "/usr/bin/xterm");
  desktop.setProcessLaunch(kAppPid, {{"--profile", "work dir"}, "C:\\Work"});
  auto front = plainWindow(1);
  auto between = plainWindow(2);
  between.pid = other;
  between.title = "shell";
  auto back = plainWindow(3);
  back.title = "Second window - Editor";
  back.rect = {3540, 100, 4340, 700};
  for (const auto& w : {front, between, back}) desktop.addWindow(w);
  auto windows = GetVisibleWindows(desktop, "vornhall.exe");
  ASSERT_TRUE(windows);
  CapturedWindow editor{"Report - Editor", kAppPath, 1, 10, 20, 800, 600};
  editor.Arguments = {"--profile", "work dir"};
  editor.WorkingDirectory = "C:\\Work";
  // A process whose command cannot be read is captured without it.
  CapturedWindow xterm{"shell", "/usr/bin/xterm", 1, 10, 20, 800, 600};
  EXPECT_EQ(*windows, (std::vector<CapturedWindow>{editor, xterm}));
}

TEST_F(WindowCapture, StateDesktopAndOnTopComeFromTheListingWithTheNormalPlace) {
  struct Case {
    const char* name;
    void (*change)(FakeWindow&);
    CapturedWindow expected;
  };
  // Builds the record every case shares, monitor 2 at (100, 100) and 800 × 600, varying only the
  // state, the desktop and the two flags.
  auto expect = [](CapturedState state, int64_t desktop, bool all, bool above) {
    CapturedWindow c{"Report - Editor", kAppPath, 2, 100, 100, 800, 600};
    c.State = state;
    c.VirtualDesktop = desktop;
    c.AllDesktops = all;
    c.AlwaysOnTop = above;
    return c;
  };
  const Rect onSecond{3540, 100, 4340, 700};
  const std::vector<Case> cases = {
      {"minimised and parked",
       [](FakeWindow& w) {
         w.state = WindowState::minimised;
         w.rect = {-32000, -32000, -31840, -31972};
         w.normal = {3540, 100, 4340, 700};
       },
       expect(CapturedState::minimised, 0, false, false)},
      {"minimised where it stood", [](FakeWindow& w) { w.state = WindowState::minimised; },
       expect(CapturedState::minimised, 0, false, false)},
      {"maximised over the second monitor",
       [](FakeWindow& w) {
         w.maximised = true;
         // The maximised rect covers monitor 2 exactly, but the record takes its geometry from the
         // normal place {3540, 100, 4340, 700}.
         w.rect = {3440, 0, 5360, 1080};
         w.normal = {3540, 100, 4340, 700};
       },
       expect(CapturedState::maximised, 0, false, false)},
      {"on the third desktop",
       [](FakeWindow& w) {
         w.state = WindowState::onOtherDesktop;
         // A window on another desktop records that desktop's number, 3.
         w.desktop = 3;
       },
       expect(CapturedState::normal, 3, false, false)},
      {"on every desktop, kept above",
       [](FakeWindow& w) {
         // Shown on every desktop, the window records AllDesktops with desktop 0, not the 1 the
         // listing gives.
         w.desktop = 1;
         w.allDesktops = true;
         w.keptAbove = true;
       },
       expect(CapturedState::normal, 0, true, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh desktop for each case, since the fixture's desktop would keep the windows of earlier
    // cases.
    FakeDesktop local;
    local.setProcessPath(kAppPid, kAppPath);
    local.setMonitors({{3440, 0, 1920, 1080, false}, {0, 0, 3440, 1440, true}});
    auto w = plainWindow();
    w.rect = onSecond;
    c.change(w);
    local.addWindow(w);
    auto windows = GetVisibleWindows(local, "vornhall.exe");
    ASSERT_TRUE(windows);
    EXPECT_EQ(*windows, std::vector<CapturedWindow>{c.expected});
  }
}

// Windows of a hosting process and shell windows are dropped with one line each, in listing order.
// A process that owns a shell window is treated as a host too, so its "Panel preferences" window
// is dropped for the hosting reason. Only plain window 4 is captured.
TEST_F(WindowCapture, WindowsOfAWindowHostAndOfTheShellAreLeftOutWithALineEach) {
  constexpr ProcessId fileManager = 7;
  desktop.setProcessPath(fileManager, "/usr/bin/nautilus");
  // Marks the file manager's process as one that also shows other programs' windows.
  desktop.setWindowHost(fileManager);
  desktop.addWindow({.handle = 1, .title = "Downloads", .pid = fileManager});
  desktop.addWindow({.handle = 2, .title = "Pictures", .pid = fileManager});
  desktop.addWindow({.handle = 3, .title = "Top panel", .pid = 8, .shellWindow = true});
  // The panel's process opened a window of its own: started again it would bring the panel.
  desktop.setProcessPath(8, "/usr/bin/panel");
  desktop.addWindow({.handle = 5, .title = "Panel preferences", .pid = 8});
  desktop.addWindow(plainWindow(4));
  std::vector<std::string> lines;
  auto windows = GetVisibleWindows(desktop, "vornhall.exe",
                                   [&](const std::string& line) { lines.push_back(line); });
  ASSERT_TRUE(windows);
  ASSERT_EQ(windows->size(), 1u);
  EXPECT_EQ(windows->front().Title, "Report - Editor");
  const std::string hosted =
      ": its program also shows other programs' windows, so starting it again would not bring "
      "this one back";
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Capture leaves out the window \"Downloads\"" + hosted,
                       "Capture leaves out the window \"Pictures\"" + hosted,
                       "Capture leaves out the window \"Top panel\": it is part of the desktop's "
                       "shell",
                       "Capture leaves out the window \"Panel preferences\"" + hosted,
                   }));
}

TEST_F(WindowCapture, AnEnumerationFailureIsTheResult) {
  desktop.addWindow(plainWindow());
  // The enumeration fails even though a window is present, and its error text is the result,
  // unchanged.
  desktop.failEnumeration("error calling EnumWindows: Access is denied.");
  auto windows = GetVisibleWindows(desktop, "vornhall.exe");
  ASSERT_FALSE(windows);
  EXPECT_EQ(windows.error().message(), "error calling EnumWindows: Access is denied.");
}

// Each step adds one link to the same desktop: no foreground window, then a foreground window with
// no process id, then a process whose path cannot be read, and finally a readable path.
TEST(ActiveWindowExecutablePath, ReportsEachMissingLinkAndOtherwiseThePath) {
  FakeDesktop desktop;
  auto noForeground = GetActiveWindowExecutablePath(desktop);
  ASSERT_FALSE(noForeground);
  EXPECT_EQ(noForeground.error().message(), "no active foreground window");

  desktop.addWindow({.handle = 7, .title = "orphan", .pid = 0});
  desktop.setForeground(7);
  auto noPid = GetActiveWindowExecutablePath(desktop);
  ASSERT_FALSE(noPid);
  EXPECT_EQ(noPid.error().message(), "failed to get active window process ID");

  desktop.addWindow({.handle = 8, .title = "locked", .pid = 12});
  desktop.setForeground(8);
  auto denied = GetActiveWindowExecutablePath(desktop);
  ASSERT_FALSE(denied);
  // Process 12 has no registered path, which the fake reports as an access error.
  EXPECT_EQ(denied.error().message(), "Access is denied.");

  desktop.setProcessPath(12, "/usr/bin/gedit");
  EXPECT_EQ(GetActiveWindowExecutablePath(desktop).value_or(""), "/usr/bin/gedit");
}

}  // namespace
}  // namespace vh::os
