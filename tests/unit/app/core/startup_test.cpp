/*
 * Tests App start-up against the fixture's fakes. It covers creating the folders, restoring or
 * centring the saved window against the monitor list, registering each workspace's stored hotkey,
 * applying auto-start settings in background tasks, and forwarding log lines to the page as
 * events. It also covers a shutdown that arrives while start-up is still running. Each test writes
 * its config files under configDir() before calling startup, because startup reads them. The two
 * helpers write the saved geometry and keep only the window-related log lines.
 */
#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include "tests/fakes/fake_tray.h"
#include "tests/unit/app/core/app_fixture.h"

namespace vh {
namespace {

using testing::writeText;

// Adds two helpers to AppTest, whose app, framework, fakes and configDir() every test here uses.
class StartupTest : public testing::AppTest {
 protected:
  // Writes window_state.json with the four numbers. fmt's doubled braces become literal braces, so
  // (1920, 0, 1200, 800) gives {"x": 1920, "y": 0, "width": 1200, "height": 800}.
  void savedGeometry(int x, int y, int width, int height) {
    writeText(
        configDir() / "window_state.json",
        fmt::format(R"({{"x": {}, "y": {}, "width": {}, "height": {}}})", x, y, width, height));
  }
  // Matching is a plain case-sensitive substring search for "window", so the connection line and
  // other start-up lines drop out.
  std::vector<std::string> geometryLines() {
    std::vector<std::string> lines;
    for (const auto& line : framework.logLines())
      if (line.find("window") != std::string::npos) lines.push_back(line);
    return lines;
  }
};

// With no settings and no saved geometry, startup only creates the workspaces folder, makes no
// window calls and registers no hotkeys.
TEST_F(StartupTest, FirstRunCreatesTheFolderAndLeavesTheWindowAlone) {
  testing::FakeTray tray;
  fakes.shell.setLocale(std::string("nl-NL"));
  app.startup(framework, &tray);
  EXPECT_TRUE(fs::is_directory(workspacesDir()));
  EXPECT_TRUE(framework.windowCalls().empty());
  EXPECT_EQ(
      framework.logLines(),
      (std::vector<std::string>{"[SYSTEM] Vornhall core engine connected. UI rendered cleanly.",
                                // the tray's first language lookup detects and stores one
                                "[SYSTEM] Auto-start configured in registry: false"}));
  // The tray is set up first and then gets the language taken from the shell locale "nl-NL", here
  // "nl".
  EXPECT_EQ(tray.calls(), (std::vector<std::string>{"setup", "nl"}));
  EXPECT_EQ(fakes.hotkeys.activeCount(), 0u);
}

TEST_F(StartupTest, GeometryOnThePrimaryMonitorIsRestored) {
  // The second monitor, flagged true, is the primary and starts at x = 1920, so the saved x of
  // 1920 lies exactly on its left edge.
  fakes.desktop.setMonitors({{0, 0, 1920, 1080, false}, {1920, 0, 2560, 1440, true}});
  savedGeometry(1920, 0, 1200, 800);  // the primary's left edge is inclusive
  app.startup(framework);
  // The size is applied before the position, and the saved point is used unchanged.
  EXPECT_EQ(framework.windowCalls(),
            (std::vector<std::string>{"size 1200x800", "position 1920,0"}));
  EXPECT_EQ(geometryLines(),
            std::vector<std::string>{"[SYSTEM] Restored window geometry: 1200x800 at (1920,0)"});
}

// In every case the saved top-left falls outside the primary's half-open area [x, x+width) × [y,
// y+height), or there is no monitor at all, so only the size is kept.
TEST_F(StartupTest, GeometryOffThePrimaryMonitorIsCentred) {
  // The saved top-left corner and the monitor list for one case.
  struct Case {
    int x, y;
    std::vector<os::RawMonitor> monitors;
  } cases[] = {
      {1920, 10, {{0, 0, 1920, 1080, true}, {1920, 0, 1920, 1080, false}}},  // right edge exclusive
      {10, 1080, {{0, 0, 1920, 1080, true}}},                                // bottom edge too
      {-5, 10, {{0, 0, 1920, 1080, true}}},
      {10, 10, {}},  // no monitors at all
  };
  for (const auto& c : cases) {
    // A fresh framework and App per case keep one case's window calls and log lines out of the
    // next.
    testing::FakeFramework window;
    fakes.desktop.setMonitors(c.monitors);
    savedGeometry(c.x, c.y, 1000, 700);
    // The new App reads the window_state.json just written. Its shutdown at the end of the loop
    // ends it before the next case builds another.
    App fresh(fakes.platform(), ConfigPaths(configDir()));
    fresh.startup(window);
    EXPECT_EQ(window.windowCalls(), (std::vector<std::string>{"size 1000x700", "center"}));
    auto lines = window.logLines();
    // The streamed coordinates name the failing case.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[SYSTEM] Reset off-primary window position to primary center. Restored "
                        "size: 1000x700"),
              lines.end())
        << c.x << "," << c.y;
    fresh.shutdown();
  }
}

// a and b ask for the same combination in different letter case. The second attempt fails and is
// logged as an error, and c, having no hotkey, logs nothing. lines[0] is start-up's own first
// line, and the expectations rely on a being handled before b.
TEST_F(StartupTest, EveryStoredHotkeyIsRegisteredAndADuplicateIsLogged) {
  // Creates the config folders so the workspace files can be written before startup reads them.
  ASSERT_TRUE(app.ensureConfigDirs());
  writeText(workspacesDir() / "a.json",
            R"({"workspace_id": "a", "name": "First", "hotkey": "Ctrl+Alt+1"})");
  writeText(workspacesDir() / "b.json",
            R"({"workspace_id": "b", "name": "Second", "hotkey": "ctrl+alt+1"})");
  writeText(workspacesDir() / "c.json", R"({"workspace_id": "c", "name": "None"})");
  app.startup(framework);
  auto lines = framework.logLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "[SYSTEM] Registered hotkey Ctrl+Alt+1 for First");
  EXPECT_EQ(lines[2],
            "[ERROR] Failed to register hotkey ctrl+alt+1 for Second: hotkey already taken by "
            "another program");
  // Only the first workspace to ask for the combination holds it.
  EXPECT_TRUE(app.hotkeys().isRegistered("a"));
  EXPECT_FALSE(app.hotkeys().isRegistered("b"));
}

TEST_F(StartupTest, StoredHotkeysAreRegisteredWithoutLookingUpGameIcons) {
  // Looking one up may start PowerShell or walk the drives: not before the window opens.
  ASSERT_TRUE(app.ensureConfigDirs());
  // The ea_game step carries an executable whose icon could be looked up. The fake icon service
  // counts lookups, and start-up must make none.
  writeText(workspacesDir() / "g.json",
            R"({"workspace_id": "g", "name": "Game", "hotkey": "Ctrl+Alt+G", "launch_sequence": [
                {"step": 1, "type": "ea_game", "executable": "D:/Games/game.exe"}]})");
  app.startup(framework);
  EXPECT_TRUE(app.hotkeys().isRegistered("g"));
  EXPECT_EQ(fakes.icons.lookups(), 0);
}

// Both auto-start flags are on. Their outcomes are logged by tasks that may finish after startup
// returns, so the checks poll.
TEST_F(StartupTest, AutoStartSettingsAreAppliedOnceByTheirTasks) {
  writeText(settingsFile(), R"({"auto_start_docker": true, "auto_start_app": true})");
  app.startup(framework);
  // True once the exact line appears in the log within eventually's waiting time.
  auto logged = [&](const std::string& line) {
    return testing::eventually([&] {
      auto lines = framework.logLines();
      return std::find(lines.begin(), lines.end(), line) != lines.end();
    });
  };
  EXPECT_TRUE(
      logged("[SYSTEM] Auto-start Docker is enabled. Docker services are already running."));
  EXPECT_TRUE(logged("[SYSTEM] Auto-start Vornhall is enabled and verified in registry."));
  // One shell call, enabling auto-start with the executable path, shows the setting was applied
  // exactly once.
  EXPECT_EQ(fakes.shell.autoStarts(),
            (std::vector<std::pair<bool, std::string>>{{true, "/opt/vornhall/vornhall"}}));
}

// Event 0 comes from startup itself. After that, each line given to log() is published as a
// backend_log event carrying the line as its data.
TEST_F(StartupTest, EngineLinesReachThePageAsEvents) {
  app.startup(framework);
  app.log("[SYSTEM] hello");
  auto events = framework.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].name, "backend_log");
  EXPECT_EQ(events[1].data, "[SYSTEM] hello");
}

// The host runs start-up on a thread of its own; a shutdown meanwhile waits for it, and start-up
// stops before its next step instead of registering hotkeys or starting the watcher after it.
TEST_F(StartupTest, ShutdownDuringASlowStartUpWaitsForItAndStopsItsRemainingSteps) {
  testing::FakeTray tray;
  ASSERT_TRUE(app.ensureConfigDirs());
  writeText(workspacesDir() / "a.json",
            R"({"workspace_id": "a", "name": "First", "hotkey": "Ctrl+Alt+1"})");
  fakes.desktop.setMonitors({{0, 0, 1920, 1080, true}});
  savedGeometry(10, 10, 1200, 800);
  // windowReached signals that start-up has entered its first window call, and windowFreed holds
  // that call until the test releases it.
  std::promise<void> windowReached, windowFreed;
  std::shared_future<void> freed = windowFreed.get_future().share();
  std::atomic<int> windowCalls{0};
  // The hook runs before every window call, but only the first one blocks. Once freed, the
  // position call after the size call passes straight through.
  framework.beforeWindowCalls([&] {
    // windowCalls++ > 0 is false only on the first call.
    if (windowCalls++ > 0) return;
    windowReached.set_value();
    freed.wait();
  });

  // Start-up runs on its own thread as the host runs it, and the main thread waits until start-up
  // is blocked inside the size call.
  std::thread starting([&] { app.startup(framework, &tray); });
  windowReached.get_future().wait();
  std::atomic<bool> shutDown{false};
  // Shutdown runs on a second thread so the test can observe that it has not returned yet.
  std::thread stopping([&] {
    app.shutdown();
    shutDown = true;
  });
  // Waiting until the stop is requested means that, 50 ms later, a false shutDown shows shutdown
  // is waiting rather than not yet begun.
  ASSERT_TRUE(testing::eventually([&] { return app.stopRequested(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(shutDown) << "shutdown returned while start-up was still placing the window";
  // Releasing the blocked call lets the geometry step finish its position call, after which
  // start-up sees the stop.
  windowFreed.set_value();
  stopping.join();
  starting.join();

  EXPECT_TRUE(shutDown);
  // The step that was running finished; none after it began.
  EXPECT_EQ(framework.windowCalls(), (std::vector<std::string>{"size 1200x800", "position 10,10"}));
  // Hotkey registration, tray setup and the auto-start tasks come after the geometry step, so none
  // of them ran.
  EXPECT_FALSE(app.hotkeys().isRegistered("a"));
  EXPECT_EQ(fakes.hotkeys.activeCount(), 0u);
  EXPECT_TRUE(tray.calls().empty());
  EXPECT_TRUE(fakes.shell.autoStarts().empty());
  // A start-up asked for after shutdown does nothing.
  testing::FakeFramework late;
  // No events at all, not even start-up's first line.
  app.startup(late);
  EXPECT_TRUE(late.events().empty());
}

}  // namespace
}  // namespace vh
