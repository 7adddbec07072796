// Workspaces of native Wayland programs on a real headless KWin with three outputs (started by
// the layer, scripts/layers/26-kwin, on a private session bus): activation starts them, KWin's
// scripts place them, teardown ends them. Rectangles are read back from KWin by a desktop of the
// test's own, so a placement counts only once KWin holds it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/manager.h"
#include "os/desktop.h"
#include "os/linux/desktop_choice.h"
#include "os/linux/freedesktop/launch_conventions.h"
#include "os/linux/kwin/kwin_desktop.h"
#include "os/linux/kwin/script_runner.h"
#include "os/linux/process/processes.h"
#include "tests/kwin/support/kwin_session.h"
#include "tests/support/native_workspaces.h"
#include "tests/support/real_services.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using compositortest::applicationStep;
using compositortest::processRunning;
using kwintest::sessionBus;
using kwintest::waitUntil;

std::unique_ptr<os::KWinDesktop> connectToKWin() {
  auto desktop = os::KWinDesktop::connect(sessionBus());
  if (!desktop) ADD_FAILURE() << desktop.error().message();
  return desktop ? std::move(*desktop) : nullptr;
}

std::shared_ptr<Workspace> workspace(std::vector<LaunchStep> steps, int64_t virtualDesktop = 0) {
  return compositortest::nativeWorkspace("kwin", std::move(steps), virtualDesktop);
}

// Native Wayland programs (the layer sets GDK_BACKEND and QT_QPA_PLATFORM to wayland). foot
// is not among them: it divides by the physical size KWin's virtual outputs leave unset.
std::string gtkWindowProgram() {
  return VORNHALL_KWIN_SUPPORT "/gtk_window.py";
}
std::string qtWindowFile() {
  return VORNHALL_KWIN_SUPPORT "/qt_window.qml";
}

class EngineOnKWin : public ::testing::Test {
 protected:
  void SetUp() override {
    real.desktop = connectToKWin();
    observer = connectToKWin();
    ASSERT_TRUE(real.desktop && observer);
    manager = std::make_unique<WorkspaceManager>(real.services.platform(*real.desktop));
    manager->SetOnLog([this](const std::string& line) {
      std::lock_guard lock(logMu);
      lines.push_back(line);
    });
  }
  void TearDown() override {
    if (manager && manager->ActiveWorkspace()) (void)manager->TeardownActiveWorkspace();
  }
  Result<void> activate(std::shared_ptr<const Workspace> ws) {
    return manager->ActivateWorkspace(Cancellation::background(), std::move(ws));
  }
  // The window KWin lists for a process, as the test's own desktop reads it.
  std::optional<os::ListedWindow> windowOf(pid_t pid) {
    auto windows = observer->listWindows(os::WindowListing::complete);
    if (!windows) return std::nullopt;
    for (auto& w : *windows)
      if (w.pid == static_cast<os::ProcessId>(pid)) return w;
    return std::nullopt;
  }
  // The window with this title as the desktop that placed it lists it, with its handle there.
  std::optional<os::ListedWindow> windowTitled(const std::string& title) {
    auto windows = real.desktop->listWindows(os::WindowListing::complete);
    if (!windows) return std::nullopt;
    for (auto& w : *windows)
      if (w.title == title) return w;
    return std::nullopt;
  }
  bool standsAt(pid_t pid, const os::Rect& outer) {
    auto w = windowOf(pid);
    return w && w->outer == outer;
  }

  struct {
    std::unique_ptr<os::KWinDesktop> desktop;
    RealServices services;
  } real;
  std::unique_ptr<os::KWinDesktop> observer;
  // The manager's log, kept until the manager and its tasks are gone.
  std::mutex logMu;
  std::vector<std::string> lines;
  std::unique_ptr<WorkspaceManager> manager;
};

// The program's own choice at start, from the session the layer made: Wayland, with KWin on
// the session bus.
TEST(KWinSession, AWaylandSessionWithKWinOnItsBusGetsTheKWinDesktop) {
  auto chosen =
      os::chooseDesktop([](const char* name) -> const char* { return std::getenv(name); });
  EXPECT_TRUE(dynamic_cast<os::KWinDesktop*>(chosen.desktop.get()));
  EXPECT_EQ(chosen.desktop->placementLimits().rfind("Windows are placed through KWin", 0), 0u);
}

TEST_F(EngineOnKWin, TheOutputsAreTheMonitorsSideBySide) {
  auto monitors = os::GetMonitors(*real.desktop);
  ASSERT_TRUE(monitors) << monitors.error().message();
  ASSERT_EQ(monitors->size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ((*monitors)[i].X, static_cast<int32_t>(i) * 1280);
    EXPECT_EQ((*monitors)[i].Width, 1280);
    EXPECT_EQ((*monitors)[i].Height, 800);
  }
}

TEST_F(EngineOnKWin, TwoNativeProgramsLandOnTheirMonitorsAndTeardownEndsBoth) {
  auto ws = workspace({
      applicationStep(1, gtkWindowProgram(), {"kwin gtk"}, WindowRules{"", 2, 100, 50, 700, 450}),
      applicationStep(2, "qmlscene", {qtWindowFile()}, WindowRules{"", 3, 20, 30, 500, 400}),
  });
  ASSERT_TRUE(activate(ws));
  auto filed = manager->filedProcessIds("kwin");
  ASSERT_GE(filed.size(), 2u);
  pid_t gtk = static_cast<pid_t>(filed[0]), qt = static_cast<pid_t>(filed[1]);
  EXPECT_TRUE(waitUntil([&] {
    return standsAt(gtk, os::Rect::atCorner(1380, 50, 700, 450)) &&
           standsAt(qt, os::Rect::atCorner(2580, 30, 500, 400));
  }));

  // Capture reads the same layout back, relative to each monitor.
  auto captured = os::GetVisibleWindows(*observer, "vornhall");
  ASSERT_TRUE(captured) << captured.error().message();
  auto gtkWindow = std::find_if(captured->begin(), captured->end(),
                                [](const os::CapturedWindow& w) { return w.Title == "kwin gtk"; });
  ASSERT_NE(gtkWindow, captured->end());
  EXPECT_EQ(gtkWindow->Monitor, 2);
  EXPECT_EQ(gtkWindow->X, 100);
  EXPECT_EQ(gtkWindow->Width, 700);

  ASSERT_TRUE(manager->TeardownActiveWorkspace());
  EXPECT_TRUE(waitUntil([&] { return !processRunning(gtk) && !processRunning(qt); }));
  EXPECT_TRUE(waitUntil([&] { return !windowOf(gtk) && !windowOf(qt); }));
}

TEST_F(EngineOnKWin, AMinimisedWindowIsRestoredAndPlaced) {
  os::LinuxProcesses processes;
  os::StartOptions options;
  options.program = gtkWindowProgram();
  options.arguments = {"kwin minimised"};
  auto started = processes.start(options);
  ASSERT_TRUE(started) << started.error().message();
  pid_t pid = static_cast<pid_t>((*started)->pid());
  ASSERT_TRUE(waitUntil([&] { return windowOf(pid).has_value(); }));
  // Minimised through KWin the way a user would, by a script of the test's own.
  auto bus = os::kwin::KWinBus::connect(sessionBus());
  ASSERT_TRUE(bus);
  os::kwin::ScriptRunner runner(**bus, nullptr);
  auto minimised = runner.run(R"js(
    var all = workspace.clientList();
    for (var i = 0; i < all.length; ++i) if (all[i].pid === request.pid) all[i].minimized = true;
    vhReport({});
  )js",
                              {{"pid", pid}}, 3000ms);
  ASSERT_TRUE(minimised) << minimised.error().message();
  ASSERT_TRUE(waitUntil([&] {
    auto w = windowOf(pid);
    return w && w->state == os::WindowState::minimised;
  }));

  // What the window search does with a minimised window it found: restore, then place.
  os::WindowHandle handle = os::findWindowHandle(*real.desktop, pid, "");
  ASSERT_NE(handle, 0u);
  real.desktop->restore(handle);
  auto placed = real.desktop->place(handle, os::Rect::atCorner(40, 60, 600, 400));
  ASSERT_TRUE(placed) << placed.error().message();
  EXPECT_TRUE(waitUntil([&] {
    auto w = windowOf(pid);
    return w && w->state == os::WindowState::shown &&
           w->outer == os::Rect::atCorner(40, 60, 600, 400);
  }));
  ASSERT_TRUE((*started)->terminate());
  (void)(*started)->wait();
}

// A window KWin will not move (here: full screen) fails the placement with KWin's answer.
TEST_F(EngineOnKWin, AWindowKWinWillNotMoveFailsWithWhatKWinAnswered) {
  os::LinuxProcesses processes;
  os::StartOptions options;
  options.program = gtkWindowProgram();
  options.arguments = {"kwin full screen", "--fullscreen"};
  auto started = processes.start(options);
  ASSERT_TRUE(started) << started.error().message();
  pid_t pid = static_cast<pid_t>((*started)->pid());
  ASSERT_TRUE(waitUntil([&] {
    auto w = windowOf(pid);
    return w && w->outer.width() == 1280;
  }));
  os::WindowHandle handle = os::findWindowHandle(*real.desktop, pid, "");
  ASSERT_NE(handle, 0u);
  auto placed = real.desktop->place(handle, os::Rect::atCorner(40, 60, 600, 400));
  ASSERT_FALSE(placed);
  EXPECT_EQ(placed.error().message(), "KWin answered: the window is full screen");
  ASSERT_TRUE((*started)->terminate());
  (void)(*started)->wait();
}

TEST_F(EngineOnKWin, AWorkspaceOnVirtualDesktopTwoOpensThere) {
  auto ws = workspace({applicationStep(1, gtkWindowProgram(), {"kwin desktop two"},
                                       WindowRules{"", 1, 10, 10, 500, 300})},
                      2);
  ASSERT_TRUE(activate(ws));
  auto filed = manager->filedProcessIds("kwin");
  ASSERT_FALSE(filed.empty());
  pid_t gtk = static_cast<pid_t>(filed[0]);
  EXPECT_TRUE(waitUntil([&] { return standsAt(gtk, os::Rect::atCorner(10, 10, 500, 300)); }));
  auto bus = os::kwin::KWinBus::connect(sessionBus());
  ASSERT_TRUE(bus);
  os::kwin::ScriptRunner runner(**bus, nullptr);
  auto current = runner.run("vhReport({desktop: workspace.currentDesktop});",
                            nlohmann::json::object(), 3000ms);
  ASSERT_TRUE(current);
  EXPECT_EQ((*current)["desktop"], 2);
  (void)runner.run("workspace.currentDesktop = 1; vhReport({});", nlohmann::json::object(), 3000ms);
  ASSERT_TRUE(manager->TeardownActiveWorkspace());
}

TEST_F(EngineOnKWin, AnActivationChangeIsNoticedAtOnce) {
  std::atomic<int> notices{0};
  real.desktop->notifyFocusChanges([&] { ++notices; });
  auto ws = workspace({applicationStep(1, gtkWindowProgram(), {"kwin focus one"}),
                       applicationStep(2, "qmlscene", {qtWindowFile()})});
  ASSERT_TRUE(activate(ws));
  auto filed = manager->filedProcessIds("kwin");
  ASSERT_GE(filed.size(), 2u);
  os::ProcessId first = filed[0], second = filed[1];
  ASSERT_TRUE(waitUntil([&] { return windowOf(first) && windowOf(second); }));

  auto bus = os::kwin::KWinBus::connect(sessionBus());
  ASSERT_TRUE(bus);
  os::kwin::ScriptRunner runner(**bus, nullptr);
  // Activated by KWin itself, as a click or Alt+Tab would.
  auto activateWindowOf = [&](os::ProcessId pid) {
    return runner.run(R"js(
      var all = workspace.clientList();
      for (var i = 0; i < all.length; ++i)
        if (all[i].pid === request.pid) workspace.activeClient = all[i];
      vhReport({});
    )js",
                      {{"pid", pid}}, 3000ms);
  };
  auto activeOwner = [&] { return real.desktop->windowOwner(real.desktop->foregroundWindow()); };
  for (os::ProcessId pid : {first, second}) {
    SCOPED_TRACE(pid);
    int before = notices.load();
    bool wasActive = activeOwner() == pid;
    ASSERT_TRUE(activateWindowOf(pid));
    EXPECT_TRUE(waitUntil([&] { return activeOwner() == pid; }, 2s));
    if (!wasActive) {
      EXPECT_GT(notices.load(), before);
    }
  }
  real.desktop->notifyFocusChanges(nullptr);
  ASSERT_TRUE(manager->TeardownActiveWorkspace());
}

// A window's desktop and states as KWin holds them, read by a script of the test's own:
// {desktop, onAll, above, minimised, fills (the frame is the maximised area)} by pid.
nlohmann::json kwinStateOf(os::kwin::ScriptRunner& runner, pid_t pid) {
  auto report = runner.run(R"js(
    var found = {};
    var all = workspace.clientList();
    var area = (typeof KWin !== "undefined" && KWin.MaximizeArea !== undefined)
        ? KWin.MaximizeArea : 2;
    for (var i = 0; i < all.length; ++i) {
      var c = all[i];
      if (c.pid !== request.pid) continue;
      var g = c.frameGeometry, m = workspace.clientArea(area, c);
      found = {desktop: c.desktop, onAll: c.onAllDesktops, above: c.keepAbove,
               minimised: c.minimized,
               fills: Math.round(g.x) === Math.round(m.x) && Math.round(g.y) === Math.round(m.y) &&
                      Math.round(g.width) === Math.round(m.width) &&
                      Math.round(g.height) === Math.round(m.height)};
    }
    vhReport(found);
  )js",
                           {{"pid", pid}}, 3000ms);
  return report ? *report : nlohmann::json::object();
}

// What a rule asks beyond the frame, each member on a window of its own; a desktop KWin does
// not have is refused and leaves the window on the first.
TEST_F(EngineOnKWin, ARulesDesktopAndStatesAreWhatKWinHolds) {
  auto bus = os::kwin::KWinBus::connect(sessionBus());
  ASSERT_TRUE(bus);
  os::kwin::ScriptRunner runner(**bus, nullptr);
  ASSERT_TRUE(runner.run("if (workspace.desktops < 2) workspace.desktops = 2; vhReport({});",
                         nlohmann::json::object(), 3000ms));

  struct Case {
    std::string title;
    int64_t desktop = 0;
    bool allDesktops = false, onTop = false;
    std::string_view state = {};
    nlohmann::json held;  // what KWin holds afterwards, member by member
    std::string refusal;  // logged when the member is refused
  };
  const Case cases[] = {
      {"kwin desk two", 2, false, false, {}, {{"desktop", 2}, {"onAll", false}}, ""},
      {"kwin everywhere", 0, true, false, {}, {{"onAll", true}}, ""},
      {"kwin above", 0, false, true, {}, {{"above", true}, {"desktop", 1}}, ""},
      {"kwin minimised", 0, false, false, window_states::Minimised, {{"minimised", true}}, ""},
      {"kwin maximised",
       0,
       false,
       false,
       window_states::Maximised,
       {{"fills", true}, {"minimised", false}},
       ""},
      {"kwin desk ninety-nine",
       99,
       false,
       false,
       {},
       {{"desktop", 1}},
       "could not be put on virtual desktop 99: KWin answered: there is no virtual desktop 99"},
  };
  std::vector<LaunchStep> steps;
  for (const auto& c : cases)
    steps.push_back(applicationStep(static_cast<int64_t>(steps.size()) + 1, gtkWindowProgram(),
                                    {c.title},
                                    WindowRules{"", 1, 30, 40, 500, 300, c.desktop,
                                                std::string(c.state), c.allDesktops, c.onTop}));
  ASSERT_TRUE(activate(workspace(steps)));
  manager->waitForTasks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    auto window = windowTitled(c.title);
    ASSERT_TRUE(window);
    auto pid = static_cast<pid_t>(window->pid);
    EXPECT_TRUE(waitUntil(
        [&] {
          auto state = kwinStateOf(runner, pid);
          for (const auto& [member, value] : c.held.items())
            if (!state.contains(member) || state[member] != value) return false;
          return true;
        },
        5s))
        << kwinStateOf(runner, pid).dump();
    std::lock_guard lock(logMu);
    auto logged = [&](const std::string& text) {
      return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(fmt::format("HWND {} {}", window->handle, text)) != std::string::npos;
      });
    };
    EXPECT_TRUE(c.refusal.empty() ? !logged("could not be") : logged(c.refusal));
  }
  ASSERT_TRUE(manager->TeardownActiveWorkspace());
}

}  // namespace
}  // namespace vh
