// What a window rule asks beyond the rectangle (virtual desktop, every desktop, on top,
// minimised, maximised) under the window manager the session runs, read back from the X server
// on the test's own connection: what the window manager keeps for the window, not what the
// desktop layer says it asked. Every one of these window managers announces the hints; openbox
// has no sticky state and shows a window on every desktop by _NET_WM_DESKTOP alone; kwin_x11
// starts with one virtual desktop and is asked for a second, as a pager asks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/x11/engine/engine_on_x11.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using x11test::Geometry;
using x11test::hasWmState;
using x11test::outerFrame;
using x11test::waitForClient;
using x11test::waitUntil;

constexpr unsigned long everyDesktop = 0xFFFFFFFF;

bool onDesktop(Window w, unsigned long desktop) {
  return x11test::wmDesktop(w) == desktop;
}

bool maximised(Window w) {
  return hasWmState(w, "_NET_WM_STATE_MAXIMIZED_VERT") &&
         hasWmState(w, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

// Back on the user's desktop (the first), neither minimised nor maximised.
bool ordinary(Window w) {
  return onDesktop(w, 0) && !maximised(w) && !x11test::isIconic(w) &&
         !hasWmState(w, "_NET_WM_STATE_HIDDEN");
}

bool logged(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

enum class Stands {
  onItsRectangle,
  overItsRectangle,  // maximised: larger on every side
  anywhere,          // minimised: the frame keeps its place, out of sight
};

struct ArrangementCase {
  const char* title;
  void (*ask)(WindowRules&);
  // Read back from the server.
  bool (*arranged)(Window);
  // What the log says after "HWND <window> ".
  const char* outcome;
  // Where the frame stands afterwards, as the window manager keeps it.
  Stands stands;
};

const ArrangementCase arrangementCases[] = {
    {"desktop two", [](WindowRules& r) { r.VirtualDesktop = 2; },
     [](Window w) { return onDesktop(w, 1); }, "put on virtual desktop 2", Stands::onItsRectangle},
    {"on top", [](WindowRules& r) { r.AlwaysOnTop = true; },
     [](Window w) { return hasWmState(w, "_NET_WM_STATE_ABOVE"); }, "kept on top",
     Stands::onItsRectangle},
    {"maximised", [](WindowRules& r) { r.State = window_states::Maximised; }, maximised,
     "maximised", Stands::overItsRectangle},
    {"minimised", [](WindowRules& r) { r.State = window_states::Minimised; }, x11test::isIconic,
     "minimised", Stands::anywhere},
    {"every desktop", [](WindowRules& r) { r.AllDesktops = true; },
     [](Window w) { return onDesktop(w, everyDesktop) || hasWmState(w, "_NET_WM_STATE_STICKY"); },
     "shown on every virtual desktop", Stands::onItsRectangle},
    // The error is logged and the window is placed all the same, where it opened.
    {"no such desktop", [](WindowRules& r) { r.VirtualDesktop = 9; },
     [](Window w) { return onDesktop(w, 0); },
     "could not be put on virtual desktop 9: there is no virtual desktop 9 (the desktop has ",
     Stands::onItsRectangle},
};

// Side by side on MAIN (monitor 1, at x 1920), one rectangle per case.
WindowRules ruleFor(size_t index) {
  return WindowRules{"", 1, 60 + 400 * static_cast<int>(index), 100, 360, 300};
}

Geometry rectangleOf(size_t index) {
  return {1920 + 60 + 400 * static_cast<int>(index), 100, 360, 300};
}

bool covers(const Geometry& outer, const Geometry& inner) {
  return outer.x <= inner.x && outer.y <= inner.y &&
         outer.x + outer.width >= inner.x + inner.width &&
         outer.y + outer.height >= inner.y + inner.height && !(outer == inner);
}

// The case whose title the program was started with; programs are filed in the order their
// windows turn up, not in the order of the steps.
size_t caseOf(pid_t pid) {
  std::string commandLine =
      vh::readWholeFile("/proc/" + std::to_string(pid) + "/cmdline").value_or("");
  for (size_t i = 0; i < std::size(arrangementCases); ++i)
    if (commandLine.find('\0' + std::string(arrangementCases[i].title) + '\0') != std::string::npos)
      return i;
  return std::size(arrangementCases);
}

TEST_F(EngineOnX11, ARuleArrangesItsLaunchedWindowAsTheWindowManagerKeepsIt) {
  ASSERT_TRUE(x11test::haveVirtualDesktops(2));
  std::vector<LaunchStep> steps;
  for (size_t i = 0; i < std::size(arrangementCases); ++i) {
    WindowRules rules = ruleFor(i);
    arrangementCases[i].ask(rules);
    steps.push_back(step(static_cast<int64_t>(i + 1), "application", x11test::testWindowProgram(),
                         {"--title", arrangementCases[i].title}, rules));
  }
  ASSERT_TRUE(activate(workspace(steps)));
  auto started = startedPrograms(manager, "x11");
  ASSERT_EQ(started.size(), std::size(arrangementCases));

  std::vector<Window> windows(std::size(arrangementCases), 0);
  for (pid_t pid : started) {
    size_t i = caseOf(pid);
    ASSERT_LT(i, windows.size()) << "a program of no case: " << pid;
    windows[i] = waitForClient(pid, 10s);
  }
  for (size_t i = 0; i < windows.size(); ++i) {
    const auto& c = arrangementCases[i];
    SCOPED_TRACE(c.title);
    Window w = windows[i];
    ASSERT_NE(w, 0u);
    auto outcome = "HWND " + std::to_string(w) + " " + c.outcome;
    EXPECT_TRUE(waitUntil(
        [&] {
          std::lock_guard lock(mu);
          return logged(lines, outcome);
        },
        20s))
        << "no line with: " << outcome;
    EXPECT_TRUE(waitUntil([&] { return c.arranged(w); }, 5s));
  }
  // Nothing the engine does later (the re-placements of a normal window) undoes an arrangement.
  manager.waitForTasks();
  for (size_t i = 0; i < windows.size(); ++i) {
    const auto& c = arrangementCases[i];
    SCOPED_TRACE(c.title);
    EXPECT_TRUE(c.arranged(windows[i]));
    Geometry frame = outerFrame(windows[i]);
    if (c.stands == Stands::onItsRectangle) {
      EXPECT_EQ(frame, rectangleOf(i));
    } else if (c.stands == Stands::overItsRectangle) {
      EXPECT_TRUE(covers(frame, rectangleOf(i))) << frame;
    }
  }
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
}

// A window a rule has maximised, minimised or sent to another desktop is brought back and placed
// by the next rule that finds it.
TEST_F(EngineOnX11, ARulePlacedAgainBringsAnArrangedWindowBack) {
  ASSERT_TRUE(x11test::haveVirtualDesktops(2));
  struct Case {
    const char* title;
    void (*ask)(WindowRules&);
    bool (*arranged)(Window);
  };
  const Case cases[] = {
      {"maximised on desktop two",
       [](WindowRules& r) {
         r.VirtualDesktop = 2;
         r.State = window_states::Maximised;
       },
       [](Window w) { return onDesktop(w, 1) && maximised(w); }},
      {"minimised by a rule", [](WindowRules& r) { r.State = window_states::Minimised; },
       x11test::isIconic},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    x11test::TestWindow window({.title = c.title, .x = 200, .y = 200});
    Window w = window.window();
    ASSERT_NE(w, 0u);
    WindowRules arranging{c.title, 1, 300, 300, 500, 400};
    c.ask(arranging);
    // Managers of their own: activating a second workspace on one manager would end the first's
    // programs, among them the window found by its title.
    RealPlatform platform;
    WorkspaceManager first{platform.platform()}, second{platform.platform()};
    ASSERT_TRUE(first.ActivateWorkspace(
        Cancellation::background(), workspace({step(1, "application", "true", {}, arranging)})));
    ASSERT_TRUE(waitUntil([&] { return c.arranged(w); }, 10s));
    first.waitForTasks();

    ASSERT_TRUE(second.ActivateWorkspace(
        Cancellation::background(),
        workspace({step(1, "application", "true", {}, WindowRules{c.title, 1, 900, 200, 600, 500})},
                  {}, "again")));
    auto back = [&] { return ordinary(w) && outerFrame(w) == Geometry{2820, 200, 600, 500}; };
    EXPECT_TRUE(waitUntil(back, 10s)) << outerFrame(w);
    second.waitForTasks();
    EXPECT_TRUE(back()) << outerFrame(w);
  }
}

}  // namespace
}  // namespace vh
