// A window rule's state, on-top and virtual desktop through a whole activation on Wine: the
// window's extended style, IsZoomed and IsIconic are read back from the window itself, a
// maximised or minimised window returns to the rule's rectangle, and what Windows offers no
// public way to do is logged as not supported while the window is still placed.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <ostream>

#include "base/text.h"
#include "os/windows/desktop.h"
#include "os/windows/win32.h"
#include "os/windows/window_handles.h"
#include "tests/windows/engine/engine_on_wine.h"
#include "tests/windows/support/wine_desktop.h"

namespace vh {
namespace {

using namespace windowstest;

const WindowRules placement{"", 1, 200, 100, 800, 500};
constexpr os::Rect ruleRectangle{200, 100, 1000, 600};

struct WindowFacts {
  bool onTop = false, maximised = false, minimised = false;
  bool operator==(const WindowFacts&) const = default;
};

WindowFacts factsOf(HWND window) {
  return {(::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, ::IsZoomed(window) != 0,
          ::IsIconic(window) != 0};
}

struct ArrangementCase {
  std::string name;
  int64_t virtualDesktop = 0;
  std::string state;
  bool allDesktops = false, alwaysOnTop = false;
  WindowFacts expected;
  // Each with {} for the window's handle.
  std::vector<std::string> logged;
};

const ArrangementCase cases[] = {
    {.name = "KeptOnTop",
     .alwaysOnTop = true,
     .expected = {.onTop = true},
     .logged = {"Async Hook: HWND {} kept on top"}},
    {.name = "Maximised",
     .state = "maximised",
     .expected = {.maximised = true},
     .logged = {"Async Hook: HWND {} maximised"}},
    {.name = "Minimised",
     .state = "minimised",
     .expected = {.minimised = true},
     .logged = {"Async Hook: HWND {} minimised"}},
    {.name = "MaximisedAndKeptOnTop",
     .state = "maximised",
     .alwaysOnTop = true,
     .expected = {.onTop = true, .maximised = true},
     .logged = {"Async Hook: HWND {} kept on top", "Async Hook: HWND {} maximised"}},
    {.name = "NormalStateIsLeftAsPlaced", .state = "normal"},
    {.name = "OnAVirtualDesktop",
     .virtualDesktop = 2,
     .logged = {"Async Hook Error: HWND {} could not be put on virtual desktop 2: not supported "
                "on this platform"}},
    // What cannot be done does not keep what can from being done.
    {.name = "OnEveryDesktopAndKeptOnTop",
     .allDesktops = true,
     .alwaysOnTop = true,
     .expected = {.onTop = true},
     .logged = {"Async Hook Error: HWND {} could not be shown on every virtual desktop: not "
                "supported on this platform",
                "Async Hook: HWND {} kept on top"}},
};

// Names the case in the test's listing instead of its bytes.
void PrintTo(const ArrangementCase& c, std::ostream* out) {
  *out << c.name;
}

class WindowArrangementOnWine : public EngineOnWine,
                                public ::testing::WithParamInterface<ArrangementCase> {};

TEST_P(WindowArrangementOnWine, TheWindowIsArrangedAsTheRuleAsks) {
  const ArrangementCase& c = GetParam();
  WindowRules rules = placement;
  rules.VirtualDesktop = c.virtualDesktop;
  rules.State = c.state;
  rules.AllDesktops = c.allDesktops;
  rules.AlwaysOnTop = c.alwaysOnTop;
  ASSERT_TRUE(activate(workspace({step(1, "application", testWindowProgram(),
                                       {"--title", uniqueName("arranged"), "--x", "30", "--y", "30",
                                        "--width", "300", "--height", "200"},
                                       rules)})))
      << log();
  auto filed = manager.filedProcessIds("wine");
  ASSERT_FALSE(filed.empty()) << log();
  os::WindowHandle window = waitForWindowOf(filed[0]);
  ASSERT_NE(window, 0u) << log();
  HWND hwnd = os::win::toHwnd(window);
  manager.waitForTasks();

  EXPECT_TRUE(waitUntil([&] { return factsOf(hwnd) == c.expected; }, 5s)) << log();
  WindowFacts facts = factsOf(hwnd);
  EXPECT_EQ(facts.onTop, c.expected.onTop);
  EXPECT_EQ(facts.maximised, c.expected.maximised);
  EXPECT_EQ(facts.minimised, c.expected.minimised);
  for (const std::string& line : c.logged)
    EXPECT_TRUE(containsText(log(), fmt::format(fmt::runtime(line), window))) << log();

  os::WindowsDesktop desktop;
  auto frame = [&] { return desktop.outerRectangle(window).value_or(os::Rect{}); };
  // A maximised or minimised window returns to the rule's rectangle: its visible frame lands
  // there, and the window rectangle (which counts the invisible borders) is the normal one read
  // before. Wine answers GetWindowPlacement for another process's window with its current
  // rectangle, so that read is compared on Windows only.
  std::optional<os::Rect> normal;
  if (c.expected.maximised || c.expected.minimised) {
    normal = normalRectangle(window);
    ::ShowWindow(hwnd, SW_RESTORE);
  }
  waitUntil([&] { return frame() == ruleRectangle; });
  EXPECT_EQ(frame(), ruleRectangle) << log();
  if (normal && !underWine()) {
    RECT restored{};
    ::GetWindowRect(hwnd, &restored);
    EXPECT_EQ(*normal, (os::Rect{restored.left, restored.top, restored.right, restored.bottom}));
  }

  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  EXPECT_TRUE(waitUntil([&] { return !processRunning(filed[0]); })) << log();
}

INSTANTIATE_TEST_SUITE_P(Rules, WindowArrangementOnWine, ::testing::ValuesIn(cases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vh
