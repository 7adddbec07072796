// How long each launched window stands misplaced after it is first shown, with the placement
// before mapping (the window placed between its creation and its mapping) and without it (found
// once shown, then placed), side by side in one run: five windows under openbox and under
// xfwm4, ten activations each way, by the engine in this process on the real desktop.
//
// The test windows map 20 ms after they make their window, as a toolkit program maps its window
// once it has laid it out; `bench_first_frame 0` has them map at once, as plain Xlib programs
// do. Each
// window's misplaced time is from its frame's first map to the frame's last move (0 when it was
// placed before it was shown), by a separate X client (frame_recorder.h).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// GoogleTest (through the engine's test platform) before Xlib, whose macros break it.
#include "tests/x11/engine/engine_on_x11.h"

#include "bench/frame_recorder.h"
#include "bench/window_targets.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using x11test::Geometry;

constexpr int windowCount = 5;
constexpr int runs = 10;

using bench::Target;

// xfwm4 knows only monitors with a RandR output, which on the test desktop is MAIN alone: it
// keeps windows within it.
const std::vector<Target> mainMonitor = {
    {1, 100, 80, 640, 400, {2020, 80, 640, 400}},    {1, 900, 600, 560, 400, {2820, 600, 560, 400}},
    {1, 1500, 80, 700, 380, {3420, 80, 700, 380}},   {1, 100, 700, 500, 420, {2020, 700, 500, 420}},
    {1, 1800, 800, 420, 300, {3720, 800, 420, 300}},
};

std::string titleOf(int i) {
  return "bench window " + std::to_string(i);
}

std::shared_ptr<Workspace> benchWorkspace(const std::vector<Target>& targets, int mapDelayMs) {
  std::vector<LaunchStep> steps;
  for (int i = 0; i < windowCount; ++i) {
    const Target& t = targets[i];
    steps.push_back(step(i + 1, "application", x11test::testWindowProgram(),
                         {"--title", titleOf(i), "--x", "10", "--y", "10", "--width", "300",
                          "--height", "200", "--map-delay-ms", std::to_string(mapDelayMs)},
                         WindowRules{"", t.monitor, t.x, t.y, t.width, t.height}));
  }
  return workspace(std::move(steps), {}, "bench");
}

bool allAtTargets(const std::vector<Target>& targets) {
  Display* d = x11test::session().display();
  int placed = 0;
  for (Window w : x11test::clientWindows()) {
    char* name = nullptr;
    if (!XFetchName(d, w, &name) || !name) continue;
    for (int i = 0; i < windowCount; ++i)
      if (titleOf(i) == name && x11test::outerFrame(w) == targets[i].absolute) ++placed;
    XFree(name);
  }
  return placed == windowCount;
}

// One activation: each window's misplaced time, or nothing when they did not all reach their
// targets.
std::vector<double> activation(bool placeBeforeMapping, const std::vector<Target>& targets,
                               int mapDelayMs) {
  RealPlatform real(placeBeforeMapping);
  WorkspaceManager manager(real.platform());
  manager.SetOnLog([](const std::string&) {});
  std::vector<double> times;
  {
    bench::FrameRecorder recorder;
    if (!manager.ActivateWorkspace(Cancellation::background(), benchWorkspace(targets, mapDelayMs)))
      return {};
    bool placed = x11test::waitUntil([&] { return allAtTargets(targets); }, 20s);
    // Late moves (a re-placement, a program's own) still count.
    std::this_thread::sleep_for(1500ms);
    if (placed && allAtTargets(targets)) times = recorder.misplacedTimes();
  }
  (void)manager.TeardownActiveWorkspace();
  x11test::waitUntil([] { return x11test::clientWindows().empty(); }, 10s);
  return times;
}

struct Figures {
  std::vector<double> medians, maxima;
  int failed = 0;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void printSeries(const char* label, const Figures& f) {
  std::printf(
      "    %-26s median of runs %6.1f ms (%.1f–%.1f), max %6.1f ms (%.1f–%.1f), runs with "
      "max under 50 ms: %zu of %zu, failed %d\n",
      label, median(f.medians),
      f.medians.empty() ? 0 : *std::min_element(f.medians.begin(), f.medians.end()),
      f.medians.empty() ? 0 : *std::max_element(f.medians.begin(), f.medians.end()),
      f.maxima.empty() ? 0 : *std::max_element(f.maxima.begin(), f.maxima.end()),
      f.maxima.empty() ? 0 : *std::min_element(f.maxima.begin(), f.maxima.end()),
      f.maxima.empty() ? 0 : *std::max_element(f.maxima.begin(), f.maxima.end()),
      static_cast<size_t>(
          std::count_if(f.maxima.begin(), f.maxima.end(), [](double m) { return m < 50; })),
      f.maxima.size(), f.failed);
}

bool benchWindowManager(const char* wm, const std::vector<Target>& targets, int mapDelayMs) {
  setenv("VORNHALL_TEST_WINDOW_MANAGER", wm, 1);
  try {
    x11test::session().start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the %s desktop did not come up: %s\n", wm, e.what());
    x11test::session().stop();
    return false;
  }
  bool ok = true;
  {
    Figures before, after;
    // Alternating, so that a burst of other work on the machine weighs on both alike.
    for (int run = 0; run < runs; ++run)
      for (bool placeBeforeMapping : {true, false}) {
        auto times = activation(placeBeforeMapping, targets, mapDelayMs);
        Figures& f = placeBeforeMapping ? after : before;
        if (times.empty()) {
          ++f.failed;
          continue;
        }
        f.medians.push_back(median(times));
        f.maxima.push_back(*std::max_element(times.begin(), times.end()));
      }
    std::printf("  %s, windows mapped %d ms after they are made, %d runs:\n", wm, mapDelayMs, runs);
    printSeries("placed before mapping:", after);
    printSeries("placed once shown (old):", before);
    ok = ok && !after.failed && !before.failed;
  }
  x11test::session().stop();
  return ok;
}

}  // namespace
}  // namespace vh

int main(int argc, char** argv) {
  int mapDelayMs = argc > 1 ? std::atoi(argv[1]) : 20;
  std::printf("misplaced time per window, %d windows, by activation\n", vh::windowCount);
  bool ok = vh::benchWindowManager("openbox", vh::bench::threeMonitorTargets, mapDelayMs);
  ok = vh::benchWindowManager("xfwm4", vh::mainMonitor, mapDelayMs) && ok;
  return ok ? 0 : 1;
}
