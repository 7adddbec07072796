// Workspaces of native Wayland programs on a real headless GNOME Shell with two monitors of
// different sizes and the program's extension (started once by the layer,
// scripts/layers/28-gnome, on private buses): activation starts them, the extension places
// them, teardown ends them. Rectangles are read back through the extension by a desktop of the
// test's own, so a placement counts only once the Shell holds it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string_view>

#include "engine/manager.h"
#include "os/desktop.h"
#include "os/linux/desktop_choice.h"
#include "os/linux/gnome/shell_desktop.h"
#include "os/linux/gnome/shell_extension.h"
#include "os/linux/process/processes.h"
#include "tests/kwin/support/kwin_session.h"
#include "tests/support/native_workspaces.h"
#include "tests/support/real_services.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using compositortest::processRunning;
using kwintest::sessionBus;
using kwintest::waitUntil;

std::unique_ptr<os::GnomeShellDesktop> connectToShell() {
  auto desktop = os::GnomeShellDesktop::connect(sessionBus());
  if (!desktop) ADD_FAILURE() << desktop.error().message();
  return desktop ? std::move(*desktop) : nullptr;
}

LaunchStep step(int64_t number, std::vector<std::string> arguments,
                std::optional<WindowRules> rules = std::nullopt) {
  return compositortest::applicationStep(number, VORNHALL_GTK_WINDOW, std::move(arguments),
                                         std::move(rules));
}

std::shared_ptr<Workspace> workspace(std::vector<LaunchStep> steps, int64_t virtualDesktop = 0) {
  return compositortest::nativeWorkspace("gnome", std::move(steps), virtualDesktop);
}

// The Shell's active workspace (from 0), read through the extension.
int32_t activeWorkspace() {
  auto bus = os::kwin::KWinBus::connect(sessionBus());
  if (!bus) return -1;
  auto reply =
      os::gnome::callExtension(**bus, "ListWindows", nullptr, os::gnome::windowListingType);
  return reply ? os::gnome::readWindowListing(reply->get()).activeWorkspace : -1;
}

void showWorkspace(int32_t index) {
  auto bus = os::kwin::KWinBus::connect(sessionBus());
  ASSERT_TRUE(bus);
  ASSERT_TRUE(os::gnome::callExtension(**bus, "SwitchWorkspace", g_variant_new("(i)", index)));
}

class EngineOnGnome : public ::testing::Test {
 protected:
  void SetUp() override {
    real.desktop = connectToShell();
    observer = connectToShell();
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
  // The window the Shell lists for a process, as the test's own desktop reads it.
  std::optional<os::ListedWindow> windowOf(os::ProcessId pid) {
    auto windows = observer->listWindows(os::WindowListing::complete);
    if (!windows) return std::nullopt;
    for (auto& w : *windows)
      if (w.pid == pid) return w;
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
  bool standsAt(os::ProcessId pid, const os::Rect& outer) {
    auto w = windowOf(pid);
    return w && w->outer == outer;
  }
  std::unique_ptr<os::ProcessHandle> startWindow(std::vector<std::string> arguments) {
    os::StartOptions options;
    options.program = VORNHALL_GTK_WINDOW;
    options.arguments = std::move(arguments);
    auto started = processes.start(options);
    if (!started) ADD_FAILURE() << started.error().message();
    return started ? std::move(*started) : nullptr;
  }

  struct {
    std::unique_ptr<os::GnomeShellDesktop> desktop;
    RealServices services;
  } real;
  std::unique_ptr<os::GnomeShellDesktop> observer;
  // The manager's log, kept until the manager and its tasks are gone.
  std::mutex logMu;
  std::vector<std::string> lines;
  std::unique_ptr<WorkspaceManager> manager;
  os::LinuxProcesses processes;
};

// The program's own choice at start, from the session the layer made: Wayland, with the
// extension's name on the session bus.
TEST(GnomeSession, AWaylandSessionWithTheExtensionGetsTheGnomeShellDesktop) {
  auto chosen =
      os::chooseDesktop([](const char* name) -> const char* { return std::getenv(name); });
  EXPECT_TRUE(dynamic_cast<os::GnomeShellDesktop*>(chosen.desktop.get()));
  EXPECT_EQ(chosen.desktop->placementLimits().rfind("Windows are placed through GNOME Shell", 0),
            0u);
}

TEST_F(EngineOnGnome, TheVirtualMonitorsAreTheMonitorsPrimaryFirst) {
  auto monitors = os::GetMonitors(*real.desktop);
  ASSERT_TRUE(monitors) << monitors.error().message();
  ASSERT_EQ(monitors->size(), 2u);
  EXPECT_EQ((*monitors)[0].X, 0);
  EXPECT_EQ((*monitors)[0].Width, 1920);
  EXPECT_EQ((*monitors)[0].Height, 1080);
  EXPECT_EQ((*monitors)[1].X, 1920);
  EXPECT_EQ((*monitors)[1].Width, 1280);
  EXPECT_EQ((*monitors)[1].Height, 1024);
}

TEST_F(EngineOnGnome, TwoNativeProgramsLandOnTheirMonitorsAndTeardownEndsBoth) {
  auto ws = workspace({
      step(1, {"gnome left"}, WindowRules{"", 1, 100, 50, 700, 450}),
      step(2, {"gnome right"}, WindowRules{"", 2, 20, 30, 500, 400}),
  });
  ASSERT_TRUE(activate(ws));
  auto filed = manager->filedProcessIds("gnome");
  ASSERT_GE(filed.size(), 2u);
  os::ProcessId left = filed[0], right = filed[1];
  EXPECT_TRUE(waitUntil([&] {
    return standsAt(left, os::Rect::atCorner(100, 50, 700, 450)) &&
           standsAt(right, os::Rect::atCorner(1940, 30, 500, 400));
  }));

  // Capture reads the same layout back, relative to each monitor.
  auto captured = os::GetVisibleWindows(*observer, "vornhall");
  ASSERT_TRUE(captured) << captured.error().message();
  auto rightWindow =
      std::find_if(captured->begin(), captured->end(),
                   [](const os::CapturedWindow& w) { return w.Title == "gnome right"; });
  ASSERT_NE(rightWindow, captured->end());
  EXPECT_EQ(rightWindow->Monitor, 2);
  EXPECT_EQ(rightWindow->X, 20);
  EXPECT_EQ(rightWindow->Y, 30);
  EXPECT_EQ(rightWindow->Width, 500);

  ASSERT_TRUE(manager->TeardownActiveWorkspace());
  EXPECT_TRUE(waitUntil([&] {
    return !processRunning(static_cast<pid_t>(left)) && !processRunning(static_cast<pid_t>(right));
  }));
  EXPECT_TRUE(waitUntil([&] { return !windowOf(left) && !windowOf(right); }));
}

TEST_F(EngineOnGnome, AMinimisedWindowIsRestoredAndPlaced) {
  auto started = startWindow({"gnome minimised", "--minimised"});
  ASSERT_TRUE(started);
  os::ProcessId pid = started->pid();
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
  ASSERT_TRUE(started->terminate());
  (void)started->wait();
}

// A window the Shell will not move (here: full screen) fails the placement with its answer.
TEST_F(EngineOnGnome, AWindowTheShellWillNotMoveFailsWithWhatTheShellAnswered) {
  auto started = startWindow({"gnome full screen", "--fullscreen"});
  ASSERT_TRUE(started);
  os::ProcessId pid = started->pid();
  ASSERT_TRUE(waitUntil([&] {
    auto w = windowOf(pid);
    return w && w->outer.width() == 1920;
  }));
  os::WindowHandle handle = os::findWindowHandle(*real.desktop, pid, "");
  ASSERT_NE(handle, 0u);
  auto placed = real.desktop->place(handle, os::Rect::atCorner(40, 60, 600, 400));
  ASSERT_FALSE(placed);
  EXPECT_EQ(placed.error().message(), "GNOME Shell answered: the window is full screen");
  ASSERT_TRUE(started->terminate());
  (void)started->wait();
}

TEST_F(EngineOnGnome, AWorkspaceOnVirtualDesktopTwoOpensThere) {
  ASSERT_EQ(activeWorkspace(), 0);
  auto ws = workspace({step(1, {"gnome workspace two"}, WindowRules{"", 1, 10, 10, 500, 300})}, 2);
  ASSERT_TRUE(activate(ws));
  auto filed = manager->filedProcessIds("gnome");
  ASSERT_FALSE(filed.empty());
  EXPECT_TRUE(waitUntil([&] { return standsAt(filed[0], os::Rect::atCorner(10, 10, 500, 300)); }));
  EXPECT_EQ(activeWorkspace(), 1);
  ASSERT_TRUE(manager->TeardownActiveWorkspace());
  showWorkspace(0);
}

TEST_F(EngineOnGnome, AFocusChangeIsNoticedAtOnce) {
  std::atomic<int> notices{0};
  real.desktop->notifyFocusChanges([&] { ++notices; });
  auto ws = workspace({step(1, {"gnome focus one"}), step(2, {"gnome focus two"})});
  ASSERT_TRUE(activate(ws));
  auto filed = manager->filedProcessIds("gnome");
  ASSERT_GE(filed.size(), 2u);
  os::ProcessId first = filed[0], second = filed[1];
  ASSERT_TRUE(waitUntil([&] { return windowOf(first) && windowOf(second); }));

  auto activeOwner = [&] { return real.desktop->windowOwner(real.desktop->foregroundWindow()); };
  for (os::ProcessId pid : {first, second}) {
    SCOPED_TRACE(pid);
    int before = notices.load();
    bool wasActive = activeOwner() == pid;
    // Activated by the Shell itself, as a click or Alt+Tab would.
    ASSERT_TRUE(observer->activate(windowOf(pid)->handle));
    EXPECT_TRUE(waitUntil([&] { return activeOwner() == pid; }, 2s));
    if (!wasActive) {
      EXPECT_GT(notices.load(), before);
    }
  }
  real.desktop->notifyFocusChanges(nullptr);
  ASSERT_TRUE(manager->TeardownActiveWorkspace());
}

// A window's workspace (-1: every one), whether it is minimised, and its frame, as the
// extension lists them for a process.
struct ShellFacts {
  int32_t workspace = 0;
  bool minimised = false;
  os::Rect frame;
};
std::optional<ShellFacts> shellFactsOf(os::ProcessId pid) {
  auto bus = os::kwin::KWinBus::connect(sessionBus());
  if (!bus) return std::nullopt;
  auto reply =
      os::gnome::callExtension(**bus, "ListWindows", nullptr, os::gnome::windowListingType);
  if (!reply) return std::nullopt;
  gint32 active = 0;
  guint64 focused = 0, id = 0;
  GVariantIter* windows = nullptr;
  g_variant_get(reply->get(), "(ita(tussiiiibiibb))", &active, &focused, &windows);
  guint32 owner = 0;
  const char *wmClass = nullptr, *title = nullptr;
  gint32 x = 0, y = 0, width = 0, height = 0, workspace = 0, monitor = 0;
  gboolean minimised = FALSE, shell = FALSE, hidden = FALSE;
  std::optional<ShellFacts> found;
  while (g_variant_iter_next(windows, "(tu&s&siiiibiibb)", &id, &owner, &wmClass, &title, &x, &y,
                             &width, &height, &minimised, &workspace, &monitor, &shell, &hidden))
    if (owner == pid)
      found = ShellFacts{workspace, minimised != FALSE, os::Rect::atCorner(x, y, width, height)};
  g_variant_iter_free(windows);
  return found;
}

// What a rule asks beyond the frame, each member on a window of its own, as the Shell holds it
// afterwards; a workspace the Shell does not have is refused and leaves the window on the first.
// Being kept above has nothing to read back through the extension: its log line says the Shell
// took it.
TEST_F(EngineOnGnome, ARulesWorkspaceAndStatesAreWhatTheShellHolds) {
  // Two workspaces at least (dynamic workspaces keep one empty at the end).
  showWorkspace(1);
  showWorkspace(0);
  struct Case {
    std::string title;
    int64_t desktop = 0;
    bool allDesktops = false, onTop = false;
    std::string_view state = {};
    int32_t workspace = 0;  // what the Shell holds afterwards
    bool minimised = false, fillsMonitor = false;
    std::string logged;  // the line's text after "HWND <window> "
  };
  const std::string noWorkspace99 =
      "could not be put on virtual desktop 99: GNOME Shell answered: there is no workspace 99";
  const Case cases[] = {
      {"gnome desk two", 2, false, false, {}, 1, false, false, "put on virtual desktop 2"},
      {"gnome everywhere", 0, true, false, {}, -1, false, false, "shown on every virtual desktop"},
      {"gnome above", 0, false, true, {}, 0, false, false, "kept on top"},
      {"gnome minimised", 0, false, false, window_states::Minimised, 0, true, false, "minimised"},
      {"gnome maximised", 0, false, false, window_states::Maximised, 0, false, true, "maximised"},
      {"gnome desk ninety-nine", 99, false, false, {}, 0, false, false, noWorkspace99},
  };
  std::vector<LaunchStep> steps;
  for (const auto& c : cases)
    steps.push_back(step(static_cast<int64_t>(steps.size()) + 1, {c.title},
                         WindowRules{"", 1, 30, 60, 500, 300, c.desktop, std::string(c.state),
                                     c.allDesktops, c.onTop}));
  ASSERT_TRUE(activate(workspace(steps)));
  manager->waitForTasks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    auto window = windowTitled(c.title);
    ASSERT_TRUE(window);
    auto holds = [&] {
      auto facts = shellFactsOf(window->pid);
      if (!facts || facts->workspace != c.workspace || facts->minimised != c.minimised)
        return false;
      // Maximised on the primary monitor: its whole width, below the top bar.
      bool fills = facts->frame.Left == 0 && facts->frame.width() == 1920;
      return c.fillsMonitor ? fills : facts->frame == os::Rect::atCorner(30, 60, 500, 300);
    };
    EXPECT_TRUE(waitUntil(holds, 5s));
    std::lock_guard lock(logMu);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(fmt::format("HWND {} {}", window->handle, c.logged)) != std::string::npos;
    }));
  }
  ASSERT_TRUE(manager->TeardownActiveWorkspace());
  showWorkspace(0);
}

}  // namespace
}  // namespace vh
