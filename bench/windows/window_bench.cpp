// Windows timings under Wine (not a test): one window search over 30 windows, and a whole
// activation of five window steps, from the call until every window stands where its rule puts
// it. Google Benchmark has no MinGW build here, so this program times with steady_clock and
// prints medians.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/manager.h"
#include "os/windows/desktop.h"
#include "os/windows/windows_platform.h"
#include "tests/windows/support/wine_desktop.h"

namespace {

using namespace std::chrono;
using namespace vh;
using namespace vh::windowstest;

// Sorts a copy and takes the value at index size/2, the upper of the two middle values on an even
// count: with 5 rounds that is index 2, the third-smallest.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The needle is the first window opened, so the others cover it and every search walks them all.
void windowSearch(size_t count, int rounds) {
  std::vector<std::unique_ptr<TestWindow>> windows;
  for (size_t i = 0; i < count; ++i) {
    std::string title = i == 0 ? "needle window" : "bench window " + std::to_string(i);
    // Left edges step 30 px and wrap every 40 windows, so 30 windows sit at x = 0 to 870.
    windows.push_back(std::make_unique<TestWindow>(
        WindowOptions{.title = title, .x = static_cast<int>(30 * (i % 40)), .y = 60}));
  }
  os::WindowsDesktop desktop;
  os::WindowHandle expected = windows.front()->window();
  std::vector<double> micros;
  for (int i = 0; i < rounds; ++i) {
    // Only the findWindowHandle call is inside the timed span; the check against the needle comes
    // after it.
    auto start = steady_clock::now();
    os::WindowHandle found = os::findWindowHandle(desktop, 0, "NEEDLE");
    micros.push_back(duration<double, std::micro>(steady_clock::now() - start).count());
    if (found != expected) std::printf("the needle was not found\n");
  }
  // The complete listing counts every top-level window on the desktop, not just the ones made
  // here, and is printed beside the test count.
  size_t all = desktop.listWindows(os::WindowListing::complete)
                   .value_or(std::vector<os::ListedWindow>{})
                   .size();
  std::printf(
      "window search, %zu test windows (%zu top-level windows in all): median %.0f us, "
      "min %.0f us over %d searches\n",
      count, all, median(micros), *std::min_element(micros.begin(), micros.end()), rounds);
}

std::shared_ptr<Workspace> fiveWindows() {
  auto ws = std::make_shared<Workspace>();
  ws->WorkspaceID = "bench";
  std::vector<LaunchStep> steps;
  for (int i = 0; i < 5; ++i) {
    LaunchStep s;
    s.Step = i + 1;
    s.Type = "application";
    s.Executable = testWindowProgram();
    s.Arguments = List<std::string>(std::vector<std::string>{
        "--title", "bench step " + std::to_string(i), "--x", "10", "--y", "10"});
    // Monitor 1, corner at (100 + 150i, 100 + 40i), size 500x400: step 2 goes to (400, 180).
    s.WindowRules = WindowRules{"", 1, 100 + 150 * i, 100 + 40 * i, 500, 400};
    steps.push_back(s);
  }
  ws->LaunchSequence = List<LaunchStep>(std::move(steps));
  return ws;
}

bool allPlaced(os::WindowsDesktop& desktop) {
  for (int i = 0; i < 5; ++i) {
    os::WindowHandle w = os::findWindowHandle(desktop, 0, "bench step " + std::to_string(i));
    // The third and fourth values are the left edge plus 500 and the top plus 400, the right and
    // bottom edges: step 2 expects {400, 180, 900, 580}.
    os::Rect expected{100 + 150 * i, 100 + 40 * i, 600 + 150 * i, 500 + 40 * i};
    // A window not found (handle 0) or a rectangle that cannot be read counts as not placed.
    if (!w || desktop.outerRectangle(w).value_or(os::Rect{}) != expected) return false;
  }
  return true;
}

void activation(int rounds) {
  std::vector<double> millis;
  for (int i = 0; i < rounds; ++i) {
    os::WindowsPlatform real(os::chooseDesktop());
    WorkspaceManager manager{real.platform()};
    os::WindowsDesktop desktop;
    // The clock starts before the call, so launching and placing are both inside the time.
    auto start = steady_clock::now();
    if (!manager.ActivateWorkspace(Cancellation::background(), fiveWindows())) {
      std::printf("activation failed\n");
      return;
    }
    // The elapsed time is kept even on a 30 s timeout, so a failed round enters the median at
    // about 30000 ms.
    bool placed = waitUntil([&] { return allPlaced(desktop); }, 30s);
    millis.push_back(duration<double, std::milli>(steady_clock::now() - start).count());
    if (!placed) std::printf("round %d: not every window was placed\n", i);
    manager.waitForTasks();
    (void)manager.TeardownActiveWorkspace();
    // Waits until no "bench step" window remains, so the next round does not find the last round's
    // windows.
    waitUntil([&] { return os::findWindowHandle(desktop, 0, "bench step") == 0; });
  }
  std::printf(
      "activation of 5 window steps until all are placed: median %.0f ms, min %.0f ms "
      "over %d rounds\n",
      median(millis), *std::min_element(millis.begin(), millis.end()), rounds);
}

}  // namespace

// -municode: the wide entry point.
int wmain() {
  windowSearch(30, 200);
  activation(5);
  return 0;
}
