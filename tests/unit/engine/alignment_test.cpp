/*
 * Checks pollAndAlignWindow, which searches the fake desktop for a window by process id or title,
 * files the window's owner for teardown, places the window on the chosen monitor and then holds it
 * there. The fake clock records every sleep, so timing is exact: a search every 200 ms up to 15 s,
 * an early wake when the desktop announces a new window, re-placements at 300 ms and 1000 ms, and
 * a hold that ends 3 s after the placement. The fixture and each table row's CaseRun pair a
 * FakePlatform with a StepRunHarness whose log goes to a LogCollector. waitForTasks lets the
 * scheduled re-placements finish before results are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/alignment.h"
#include "tests/fakes/fake_services.h"
#include "tests/unit/support/step_run_harness.h"
#include "tests/unit/support/test_log.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using testing::FakePlatform;
using testing::FakeWindow;
using testing::LogCollector;
using testing::StepRunHarness;

// Gives a 960x600 rule with the given title, monitor and corner. An empty title matches by process
// alone and finds nothing when no process is given.
WindowRules rules(std::string title, int64_t monitor = 1, int32_t x = 100, int32_t y = 100) {
  return WindowRules{std::move(title), monitor, x, y, 960, 600};
}

// A platform, run and log of their own, for one case of a table.
struct CaseRun {
  // Routes the harness log into this row's own collector, so lines from different rows never mix.
  CaseRun() { harness.setOnLog(lines.sink()); }
  // The member order matches the structured bindings [local, m, lines] in the table tests. fakes
  // must come first because harness is built from it.
  FakePlatform fakes;
  StepRunHarness harness{fakes};
  LogCollector lines;
};

class AlignmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::testing::internal::CaptureStderr();
    harness.setOnLog(log.sink());
  }
  void TearDown() override { ::testing::internal::GetCapturedStderr(); }

  // Polls on this thread, then waits for the re-placements.
  void align(int64_t pid, const WindowRules& r, const Cancellation& cancellation = Cancellation()) {
    pollAndAlignWindow(harness.run(), cancellation, pid, r);
    // Without this wait, the 300 ms and 1000 ms re-placements and the hold could still be pending
    // when the assertions run.
    harness.waitForTasks();
  }
  // Keeps only the recorded sleeps of one length, so poll intervals can be counted apart from the
  // hold's waits.
  std::vector<std::chrono::milliseconds> sleepsOf(std::chrono::milliseconds length) const {
    std::vector<std::chrono::milliseconds> matching;
    for (auto s : fakes.clock.sleeps())
      if (s == length) matching.push_back(s);
    return matching;
  }

  FakePlatform fakes;
  StepRunHarness harness{fakes};
  LogCollector log;
};

TEST_F(AlignmentTest, PollsEvery200msAndTimesOutAfter15sListingTheTitledWindowsItSearched) {
  fakes.desktop.addWindow(FakeWindow{.handle = 1, .title = "Editor", .pid = 7});
  // The timeout listing leaves out the window hidden by the system and the untitled one, but
  // includes the minimised window and windows of other processes.
  fakes.desktop.addWindow(FakeWindow{
      .handle = 2, .title = "hidden", .pid = 7, .state = os::WindowState::hiddenBySystem});
  fakes.desktop.addWindow(
      FakeWindow{.handle = 5, .title = "minimised", .pid = 7, .state = os::WindowState::minimised});
  fakes.desktop.addWindow(FakeWindow{.handle = 3, .title = "", .pid = 8});
  fakes.desktop.addWindow(FakeWindow{.handle = 4, .title = "Say \"hi\"", .pid = 9});
  // PID 42 owns none of the windows, so the search runs to its deadline.
  align(42, rules(""));

  // Searches at 0, 0.2, ..., 15.0 s; the one after 15.0 s is past the deadline.
  EXPECT_EQ(fakes.clock.sleeps(), std::vector<std::chrono::milliseconds>(76, 200ms));
  // 76 sleeps of 200 ms make 15200 ms. A sleep follows even the 15.0 s search, and the check after
  // it ends the loop.
  EXPECT_EQ(fakes.clock.elapsed(), 15200ms);
  // Titles in the listing are escaped as in a double-quoted literal, so Say "hi" shows its inner
  // quotes escaped.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "[WorkspaceManager] Async Hook: Polling for window of PID 42 (TitleMatch: \"\")",
                "[WorkspaceManager] Async Hook: Timeout reached. No window matching PID 42 / "
                "TitleMatch \"\" found. Current visible windows: \"Editor\" (PID: 7) | "
                "\"minimised\" (PID: 7) | \"Say \\\"hi\\\"\" (PID: 9)",
            }));
  EXPECT_TRUE(fakes.desktop.placements().empty());
  // A search that timed out files no process under the workspace "ws".
  EXPECT_TRUE(harness.filedProcessIds("ws").empty());
}

TEST_F(AlignmentTest, WithoutProcessAnEmptyTitleMatchNeverFindsAWindow) {
  fakes.desktop.addWindow(FakeWindow{.handle = 1, .title = "Anything", .pid = 7});
  // An empty title would occur in every title, so with pid 0 it matches nothing and the search
  // times out, listing Anything.
  align(0, rules(""));
  EXPECT_EQ(log.lines().front(),
            "[WorkspaceManager] Async Hook: Polling for window by TitleMatch: \"\"");
  EXPECT_EQ(log.lines().back(),
            "[WorkspaceManager] Async Hook: Timeout reached. No window matching TitleMatch \"\" "
            "found. Current visible windows: \"Anything\" (PID: 7)");
}

TEST_F(AlignmentTest, TitleOnlySearchFilesTheOwnerRestoresAndPlaces) {
  fakes.desktop.addWindow(FakeWindow{.handle = 10, .title = "Unrelated", .pid = 5});
  fakes.desktop.addWindow(FakeWindow{
      .handle = 77, .title = "Project DOCS - Browser", .pid = 55, .appearsAfterEnumerations = 3});
  fakes.processes.addRunning(55);
  // "docs" matches "Project DOCS - Browser": the title match ignores letter case and needs only
  // part of the title.
  align(0, rules("docs"));

  EXPECT_EQ(sleepsOf(200ms).size(), 3u);
  // The title search resolves the window's owner, PID 55, and files it because that process is
  // running in the fake table.
  EXPECT_EQ(harness.filedProcessIds("ws"), std::vector<os::ProcessId>{55});
  // The window is restored once and placed three times: the first snap and the re-placements at
  // 300 ms and 1000 ms.
  EXPECT_EQ(fakes.desktop.restoredWindows(), std::vector<os::WindowHandle>{77});
  auto placements = fakes.desktop.placements();
  ASSERT_EQ(placements.size(), 3u);
  for (const auto& p : placements) {
    EXPECT_EQ(p.window, 77u);
    EXPECT_EQ(std::tie(p.x, p.y, p.width, p.height), std::make_tuple(100, 100, 960, 600));
  }
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "[WorkspaceManager] Async Hook: Polling for window by TitleMatch: \"docs\"",
                "[WorkspaceManager] Async Hook: Target HWND 77 found (Resolved PID: 55). Applying "
                "styles and positions.",
                "[WorkspaceManager] Async Hook: Target Monitor 1 found (Resolution: 1920x1080, "
                "Offset: 0,0)",
                "[WorkspaceManager] Async Hook Success: Initial snap for HWND 77 (X: 100, Y: 100, "
                "W: 960, H: 600)",
                "[WorkspaceManager] Async Hook: Re-applied snap (300ms check) for HWND 77",
                "[WorkspaceManager] Async Hook: Re-applied snap (1000ms check) for HWND 77",
            }));
}

TEST_F(AlignmentTest, AWindowOfAProcessHostingOtherProgramsIsPlacedButItsOwnerNeverFiled) {
  // File Explorer's window belongs to the shell's process, which also shows the taskbar.
  fakes.desktop.addWindow(FakeWindow{.handle = 31, .title = "Documents", .pid = 4});
  // setWindowHost marks PID 4 as hosting other programs' windows, so its window is placed but the
  // owner is not filed, even though it is running.
  fakes.desktop.setWindowHost(4);
  fakes.processes.addRunning(4);
  align(0, rules("documents"));

  EXPECT_TRUE(harness.filedProcessIds("ws").empty());
  EXPECT_EQ(fakes.desktop.restoredWindows(), std::vector<os::WindowHandle>{31});
  EXPECT_EQ(fakes.desktop.placements().size(), 3u);
  EXPECT_TRUE(log.contains(
      "[WorkspaceManager] Async Hook: HWND 31 belongs to PID 4, which hosts other programs' "
      "windows too; placing it without filing the process for teardown"));
}

TEST_F(AlignmentTest, TellsTheDesktopWhereTheWindowBelongsBeforeTheFirstSearch) {
  struct Case {
    const char* name;
    int64_t pid;
    WindowRules rules;
    os::ExpectedWindow expected;
    os::Rect outer;
  };
  // On monitor 2, at -1280,0, x 100 becomes -1180 and y 50 stays, so the 960x600 size gives the
  // outer rectangle -1180,50 to -220,650. By title on monitor 1 at the origin, the rectangle is
  // 10,20 to 970,620 and the expected window carries pid 0 and the title.
  const std::vector<Case> cases = {
      {"by process on the second monitor",
       42,
       rules("", 2, 100, 50),
       {42, ""},
       {-1180, 50, -220, 650}},
      {"by title alone", 0, rules("Docs", 1, 10, 20), {0, "Docs"}, {10, 20, 970, 620}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CaseRun r;
    auto& [local, m, lines] = r;
    local.desktop.setMonitors({{0, 0, 1920, 1080, true}, {-1280, 0, 1280, 1024, false}});
    // No waitForTasks here: only the advance notice and the search are checked.
    pollAndAlignWindow(m.run(), Cancellation(), c.pid, c.rules);
    auto calls = local.desktop.advanceCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].window, c.expected);
    EXPECT_EQ(calls[0].outer, c.outer);
    EXPECT_EQ(calls[0].enumerationsBefore, 0);
    // The search still ran in full, and the log says nothing of the advance notice.
    EXPECT_EQ(local.clock.elapsed(), 15200ms);
    // Exactly two lines, polling and timeout, since no matching window exists in either case.
    EXPECT_EQ(lines.lines().size(), 2u);
  }
}

// A compositor that placed the window as it appeared has done the first placement: the engine
// still finds the window, files its owner, logs as always and holds the window in place; only a
// window that stands elsewhere (not the one the compositor's rule placed) is placed at once.
TEST_F(AlignmentTest, AWindowTheDesktopPlacedInAdvanceIsFoundFiledAndHeldButNotPlacedAgain) {
  struct Case {
    const char* name;
    os::Rect standsAt;
    size_t placements;
  };
  // "in place" stands exactly at the rule's rectangle, 100,100 to 1060,700, so the first placement
  // is skipped and only the two re-placements happen. "elsewhere" gets all three placements.
  const std::vector<Case> cases = {
      {"in place", {100, 100, 1060, 700}, 2},
      {"elsewhere", {0, 0, 800, 600}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CaseRun r;
    auto& [local, m, lines] = r;
    local.desktop.arrangeInAdvance();
    local.desktop.addWindow(
        FakeWindow{.handle = 6, .title = "Mine", .pid = 42, .rect = c.standsAt});
    local.processes.addRunning(42);
    pollAndAlignWindow(m.run(), Cancellation(), 42, rules(""));
    m.waitForTasks();

    EXPECT_EQ(m.filedProcessIds("ws"), std::vector<os::ProcessId>{42});
    EXPECT_EQ(local.desktop.placements().size(), c.placements);
    // Either way, the window ends at the rule's outer rectangle. value_or gives an empty Rect for
    // an unknown window, which would fail the comparison.
    EXPECT_EQ(local.desktop.outerRectangle(6).value_or(os::Rect{}),
              (os::Rect{100, 100, 1060, 700}));
    // The log is the same in both cases, including the Initial snap line when no placement was
    // made for it.
    EXPECT_EQ(lines.lines(),
              (std::vector<std::string>{
                  "[WorkspaceManager] Async Hook: Polling for window of PID 42 (TitleMatch: \"\")",
                  "[WorkspaceManager] Async Hook: Target HWND 6 found for PID 42. Applying styles "
                  "and positions.",
                  "[WorkspaceManager] Async Hook: Target Monitor 1 found (Resolution: 1920x1080, "
                  "Offset: 0,0)",
                  "[WorkspaceManager] Async Hook Success: Initial snap for HWND 6 (X: 100, Y: 100, "
                  "W: 960, H: 600)",
                  "[WorkspaceManager] Async Hook: Re-applied snap (300ms check) for HWND 6",
                  "[WorkspaceManager] Async Hook: Re-applied snap (1000ms check) for HWND 6",
              }));
  }
}

TEST_F(AlignmentTest, OwnWindowOfTheProcessIsFoundAndItsPidLogged) {
  fakes.desktop.addWindow(FakeWindow{.handle = 5, .title = "Other", .pid = 1});
  fakes.desktop.addWindow(FakeWindow{.handle = 6, .title = "Mine", .pid = 42});
  align(42, rules(""));
  EXPECT_TRUE(log.contains(
      "[WorkspaceManager] Async Hook: Target HWND 6 found for PID 42. Applying styles and "
      "positions."));
  // The owner could not be opened (not running in the table): nothing filed, nothing logged.
  EXPECT_TRUE(harness.filedProcessIds("ws").empty());
  // The PID-matched window is still placed even though its owner was not filed.
  EXPECT_EQ(fakes.desktop.placements().front().window, 6u);
}

TEST_F(AlignmentTest, MonitorChoiceAndItsFallBacks) {
  struct Case {
    const char* name;
    std::vector<os::RawMonitor> monitors;
    const char* failure;
    int64_t monitor;
    int32_t x;
    int32_t expectedX, expectedY;
    std::string line;
  };
  // Monitor 1 is the first in the list, here also the primary, at 1920,0. Monitor 2 is the one at
  // 0,0.
  const std::vector<os::RawMonitor> twoMonitors = {{1920, 0, 2560, 1440, true},
                                                   {0, 0, 1920, 1080, false}};
  // The expected x is the rule's x plus the chosen monitor's left edge: 100 + 1920 = 2020 for
  // monitor 1 or for the value 0, 100 + 0 for monitor 2, and 100 - 1280 = -1180 left of the
  // primary. A missing monitor 3 falls back to monitor 1. With no layout, whether the query failed
  // or returned an empty list, 100 is used as an absolute coordinate, and the empty list logs
  // <nil> as its error.
  const std::vector<Case> cases = {
      {"zero means one", twoMonitors, nullptr, 0, 100, 2020, 100,
       "[WorkspaceManager] Async Hook: Target Monitor 1 found (Resolution: 2560x1440, Offset: "
       "1920,0)"},
      {"second monitor", twoMonitors, nullptr, 2, 100, 100, 100,
       "[WorkspaceManager] Async Hook: Target Monitor 2 found (Resolution: 1920x1080, Offset: "
       "0,0)"},
      {"unknown falls back to the primary", twoMonitors, nullptr, 3, 100, 2020, 100,
       "[WorkspaceManager] Async Hook: Monitor 3 not found. Falling back to Monitor 1 (Offset: "
       "1920,0)"},
      {"left of the primary",
       {{0, 0, 1920, 1080, true}, {-1280, 0, 1280, 1024, false}},
       nullptr,
       2,
       100,
       -1180,
       100,
       "[WorkspaceManager] Async Hook: Target Monitor 2 found (Resolution: 1280x1024, Offset: "
       "-1280,0)"},
      {"near the 32-bit limit: fitted onto the monitor, never wrapped",
       {{INT32_MAX - 50, 0, 100, 100, true}},
       nullptr,
       1,
       100,
       INT32_MAX - 50,
       0,
       "[WorkspaceManager] Async Hook: Target Monitor 1 found (Resolution: 100x100, Offset: "
       "2147483597,0)"},
      {"query failure uses absolute coordinates",
       {},
       "display query failed",
       2,
       100,
       100,
       100,
       "[WorkspaceManager] Warning: Failed to query monitor layout: display query failed. Using "
       "absolute coordinates directly."},
      {"empty list uses absolute coordinates",
       {},
       nullptr,
       2,
       100,
       100,
       100,
       "[WorkspaceManager] Warning: Failed to query monitor layout: <nil>. Using absolute "
       "coordinates directly."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CaseRun r;
    auto& [local, m, lines] = r;
    local.desktop.setMonitors(c.monitors);
    // A null failure leaves the query succeeding with the given list, which is what the empty-list
    // case needs.
    if (c.failure) local.desktop.failMonitors(c.failure);
    local.desktop.addWindow(FakeWindow{.handle = 9, .title = "Target", .pid = 3});
    // Near the 32-bit limit, 2147483597 + 100 would pass INT32_MAX, and 960x600 cannot fit on a
    // 100x100 monitor. The window is therefore placed at that monitor's corner, 2147483597,0.
    pollAndAlignWindow(m.run(), Cancellation(), 0, rules("target", c.monitor, c.x, 100));
    m.waitForTasks();
    auto placements = local.desktop.placements();
    ASSERT_FALSE(placements.empty());
    EXPECT_EQ(placements[0].x, c.expectedX);
    EXPECT_EQ(placements[0].y, c.expectedY);
    // contains is used because other placement lines follow; only the monitor line is checked
    // here.
    EXPECT_TRUE(lines.contains(c.line));
  }
}

// A rule written for a larger screen (here for a third monitor, on a laptop with one) would
// leave the window partly off-screen: it is fitted onto the monitor once, and that one rectangle
// is told in advance, placed, placed again and put back. A rule that fits is placed as given.
TEST_F(AlignmentTest, ARuleReachingPastItsMonitorIsFittedOntoItForEveryPlacementAndLoggedOnce) {
  struct Case {
    const char* name;
    WindowRules rules;
    os::Rect placed;
    // What the log says between finding the window and placing it, the placement's line last.
    std::vector<std::string> placementLines;
    size_t fitLines;  // in the whole log: once per window at most
  };
  // The first case asks for monitor 3 on a single 1366x768 monitor and falls back to monitor 1.
  // 2000,100 with 2560x1440 reaches past it, so the whole monitor, 0,0 at 1366x768, is used. The
  // second ends at 1060,700, inside 1366x768, so it is placed as given and no fit line appears.
  const std::vector<Case> cases = {
      {"missing monitor, larger than the primary",
       {"", 3, 2000, 100, 2560, 1440},
       {0, 0, 1366, 768},
       {"[WorkspaceManager] Async Hook: Monitor 3 not found. Falling back to Monitor 1 (Offset: "
        "0,0)",
        "[WorkspaceManager] Async Hook: Window rule reaches past Monitor 1 (1366x768 at 0,0); "
        "placing the window at 0,0 with size 1366x768 instead of 2000,100 with size 2560x1440",
        "[WorkspaceManager] Async Hook Success: Initial snap for HWND 9 (X: 0, Y: 0, W: 1366, H: "
        "768)"},
       1},
      {"fits on the primary",
       {"", 1, 100, 100, 960, 600},
       {100, 100, 1060, 700},
       {"[WorkspaceManager] Async Hook: Target Monitor 1 found (Resolution: 1366x768, Offset: "
        "0,0)",
        "[WorkspaceManager] Async Hook Success: Initial snap for HWND 9 (X: 100, Y: 100, W: 960, "
        "H: 600)"},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CaseRun r;
    auto& [local, m, lines] = r;
    local.desktop.setMonitors({{0, 0, 1366, 768, true}});
    local.desktop.addWindow(FakeWindow{.handle = 9, .title = "Wide", .pid = 3});
    // Moves itself away once it has been seen in place, so a put-back is placed too.
    local.desktop.moveWindowAt(1500ms, 9, {5, 5, 405, 305});
    pollAndAlignWindow(m.run(), Cancellation(), 3, c.rules);
    m.waitForTasks();

    auto calls = local.desktop.advanceCalls();
    // The advance notice already carries the fitted rectangle, the same one that is then placed.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].outer, c.placed);
    // The first placement, the two re-placements and the put-back.
    auto placements = local.desktop.placements();
    EXPECT_EQ(placements.size(), 4u);
    for (const auto& p : placements)
      EXPECT_EQ(os::Rect::atCorner(p.x, p.y, p.width, p.height), c.placed);
    EXPECT_EQ(lines.count("Put back HWND 9"), 1u);

    auto logged = lines.lines();
    // The first two log lines are the polling line and the found line; the case's lines follow
    // directly after them.
    ASSERT_GE(logged.size(), 2 + c.placementLines.size());
    EXPECT_EQ(
        std::vector<std::string>(logged.begin() + 2, logged.begin() + 2 + c.placementLines.size()),
        c.placementLines);
    // The fit is logged once, although its rectangle serves all four placements.
    EXPECT_EQ(lines.count("reaches past"), c.fitLines);
  }
}

TEST_F(AlignmentTest, ARuleArrangesThePlacedWindowInOrderAndHoldsOnlyANormalOne) {
  struct Case {
    const char* name;
    WindowRules rules;
    bool refused;
    std::vector<std::string> asked;
    std::vector<std::string> lines;
    size_t placements;
  };
  // Starts from the default "editor" rules and applies one change, so each case sets only the
  // members it is about.
  auto with = [](auto change) {
    WindowRules r = rules("editor");
    change(r);
    return r;
  };
  // Arrangements are asked for and logged in a fixed order: desktop, all desktops, on top, then
  // state, right after the snap line. A maximised or minimised state leaves one placement with no
  // re-placements, while normal or no state keeps the usual three.
  const Case cases[] = {
      {"nothing beyond the rectangle", rules("editor"), false, {}, {}, 3},
      {"every member, the state last",
       with([](WindowRules& r) {
         r.VirtualDesktop = 2;
         r.AllDesktops = true;
         r.AlwaysOnTop = true;
         r.State = "maximised";
       }),
       false,
       {"7 desktop 2", "7 all desktops", "7 above", "7 maximised"},
       {"Async Hook: HWND 7 put on virtual desktop 2",
        "Async Hook: HWND 7 shown on every virtual desktop", "Async Hook: HWND 7 kept on top",
        "Async Hook: HWND 7 maximised"},
       1},
      {"minimised, not held",
       with([](WindowRules& r) { r.State = "minimised"; }),
       false,
       {"7 minimised"},
       {"Async Hook: HWND 7 minimised"},
       1},
      {"normal, held as before",
       with([](WindowRules& r) { r.State = "normal"; }),
       false,
       {},
       {},
       3},
      {"a desktop without the means",
       with([](WindowRules& r) {
         r.VirtualDesktop = 3;
         r.AlwaysOnTop = true;
       }),
       true,
       {"7 desktop 3", "7 above"},
       {"Async Hook Error: HWND 7 could not be put on virtual desktop 3: not supported on this "
        "platform",
        "Async Hook Error: HWND 7 could not be kept on top: not supported on this platform"},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CaseRun run;
    run.fakes.desktop.addWindow(FakeWindow{.handle = 7, .title = "Editor", .pid = 4});
    // refuseArrangements makes each arrangement fail with "not supported on this platform". Each
    // failure is logged as an error, and the window is still held with three placements.
    if (c.refused) run.fakes.desktop.refuseArrangements();
    pollAndAlignWindow(run.harness.run(), Cancellation(), 0, c.rules);
    run.harness.waitForTasks();
    EXPECT_EQ(run.fakes.desktop.arrangements(), c.asked);
    EXPECT_EQ(run.fakes.desktop.placements().size(), c.placements);
    // The arrangement follows the first placement's line at once.
    auto logged = run.lines.lines();
    // Finds the Initial snap line. The lines after it, with the "[WorkspaceManager] " prefix
    // removed, must be the case's lines in order.
    auto snap = std::find_if(logged.begin(), logged.end(), [](const std::string& line) {
      return line.find("Initial snap") != std::string::npos;
    });
    ASSERT_NE(snap, logged.end());
    std::vector<std::string> after;
    // it - snap runs from 1 to c.lines.size(), so at most the expected number of lines is taken,
    // fewer if the log ends first.
    for (auto it = snap + 1; it != logged.end() && it - snap <= static_cast<long>(c.lines.size());
         ++it)
      after.push_back(it->substr(std::string("[WorkspaceManager] ").size()));
    EXPECT_EQ(after, c.lines);
  }
}

TEST_F(AlignmentTest, FailedPlacementIsLoggedAndBothReplacementsStillRunSilently) {
  // placementFails makes every placement of this window fail.
  fakes.desktop.addWindow(
      FakeWindow{.handle = 12, .title = "Closing", .pid = 3, .placementFails = true});
  align(0, rules("closing"));
  // All three placement attempts are still made, although each one fails.
  EXPECT_EQ(fakes.desktop.placements().size(), 3u);
  // The hold after the placement ends 3 s after it; a window never seen in place is not chased.
  EXPECT_EQ(fakes.clock.sleeps(), (std::vector<std::chrono::milliseconds>{300ms, 700ms, 2000ms}));
  // The failure is the last line logged, and the re-placements add no Re-applied line.
  EXPECT_EQ(log.lines().back(),
            "[WorkspaceManager] Async Hook Error: SetWindowPos failed for HWND 12: invalid window "
            "handle");
  EXPECT_EQ(log.count("Re-applied"), 0u);
}

TEST_F(AlignmentTest, WindowThatAppearsIsFoundAtTheDesktopsNoticeNotAtTheNextTick) {
  fakes.desktop.addWindow(FakeWindow{.handle = 1, .title = "Other", .pid = 5});
  // addWindowAt makes the window appear 50 ms into the fake clock's time, with a notice that wakes
  // the waiting search.
  fakes.desktop.addWindowAt(50ms, FakeWindow{.handle = 8, .title = "Mine", .pid = 42});
  fakes.processes.addRunning(42);
  align(42, rules(""));

  // One search at 0, then the wait ends at the window's notice, 50 ms in, and finds it.
  EXPECT_EQ(fakes.clock.sleeps().front(), 50ms);
  // No 200 ms sleep is taken: the first wait ends at 50 ms, and the second search finds the
  // window.
  EXPECT_TRUE(sleepsOf(200ms).empty());
  EXPECT_EQ(fakes.desktop.enumerations(), 2);
  EXPECT_EQ(fakes.desktop.placements().front().window, 8u);
  EXPECT_EQ(harness.filedProcessIds("ws"), std::vector<os::ProcessId>{42});
}

TEST_F(AlignmentTest, WindowThatMovesItselfAwaySoonAfterPlacementIsPutBackABoundedNumberOfTimes) {
  struct Case {
    const char* name;
    std::vector<std::chrono::milliseconds> movesAt;  // after the placement at 0
    os::Rect movedTo;
    size_t putBacks;
  };
  // away, 600,400 to 1400,1000, lies well clear of the placed 100,100 to 1060,700.
  const os::Rect away{600, 400, 1400, 1000};
  // One move within the hold gets one put-back, and seven moves get only five, the cap. 1040x690
  // falls short of the placed 1060x700 by 20 by 10, which counts as rounding, not a move. A move
  // at 3100 ms comes after the hold ends at 3000 ms and is left alone.
  const std::vector<Case> cases = {
      {"one move is undone", {{100ms}}, away, 1},
      {"a program that keeps moving it gets five put-backs",
       {100ms, 500ms, 1200ms, 1500ms, 2000ms, 2500ms, 2900ms},
       away,
       5},
      {"a size the window manager rounded is no move", {{100ms}}, {100, 100, 1040, 690}, 0},
      {"a move after the hold is the user's", {{3100ms}}, away, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CaseRun r;
    auto& [local, m, lines] = r;
    local.desktop.addWindow(FakeWindow{.handle = 9, .title = "Restores itself", .pid = 3});
    for (auto when : c.movesAt) local.desktop.moveWindowAt(when, 9, c.movedTo);
    pollAndAlignWindow(m.run(), Cancellation(), 3, rules(""));
    m.waitForTasks();

    // The first placement and the two re-placements, then one per put-back.
    auto placements = local.desktop.placements();
    // Placements are three plus one per put-back, for example 3 + 5 = 8 for the window that keeps
    // moving.
    EXPECT_EQ(placements.size(), 3 + c.putBacks);
    for (const auto& p : placements)
      EXPECT_EQ(std::tie(p.x, p.y, p.width, p.height), std::make_tuple(100, 100, 960, 600));
    EXPECT_EQ(lines.count("Put back HWND 9 that moved itself to (600, 400)"), c.putBacks);
    EXPECT_EQ(lines.count("Re-applied snap"), 2u);
    // The clock stops at 3000 ms, the end of the hold, however many moves were made.
    EXPECT_EQ(local.clock.elapsed(), 3000ms);
  }
}

TEST_F(AlignmentTest, CancelledContextEndsThePolling) {
  Cancellation cancellation;
  // Cancelled before the call, so the search never lists windows and logs only the cancellation
  // with its reason.
  cancellation.cancel();
  align(42, rules("x"), cancellation);
  EXPECT_EQ(log.lines().back(),
            "[WorkspaceManager] Async Hook: Polling cancelled: context canceled");
  EXPECT_EQ(fakes.desktop.enumerations(), 0);
}

}  // namespace
}  // namespace vh
