// One window search over 30 and over 100 windows on a private Xvfb + openbox desktop: our
// findWindowHandle (the listing kept from the desktop's notices, one round trip) against
// `xdotool search --onlyvisible --name`, the usual command-line way, on the same desktop. The
// window searched for is the backmost, so both walk every window. Ends with each figure and the
// ratio of the two.

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>

#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "bench/ratio_reporter.h"
#include "os/linux/x11/desktop.h"
#include "os/linux/x11/x_connection.h"
#include "tests/x11/support/x_session.h"

namespace {

using namespace vh::x11test;

std::vector<std::unique_ptr<TestWindow>> windows;

// Grows or shrinks the desktop to `count` windows; the first one, the needle, always stays.
void ensureWindows(size_t count) {
  while (windows.size() > count) windows.pop_back();
  while (windows.size() < count) {
    std::string title =
        windows.empty() ? "needle window" : "bench window " + std::to_string(windows.size());
    windows.push_back(std::make_unique<TestWindow>(TestWindowOptions{
        .title = title, .x = static_cast<int>(40 * (windows.size() % 50)), .y = 60}));
    windows.back()->window();
  }
  waitUntil([&] { return clientWindows().size() == count; });
}

void FindWindowHandle(benchmark::State& state) {
  ensureWindows(static_cast<size_t>(state.range(0)));
  vh::os::LinuxDesktop desktop;
  vh::os::WindowHandle expected = windows.front()->window();
  for (auto _ : state) {
    auto found = vh::os::findWindowHandle(desktop, 0, "NEEDLE");
    if (found != expected) state.SkipWithError("the needle was not found");
    benchmark::DoNotOptimize(found);
  }
}

// The same search with the windows read one request at a time, as before the batched listing
// (the stacking order, then visibility, state, title and owner per window): the figure the
// batching is measured against.
void OneWindowAtATime(benchmark::State& state) {
  using namespace vh::os::x11;
  ensureWindows(static_cast<size_t>(state.range(0)));
  Display* d = threadDisplay("").value_or(nullptr);
  if (!d) {
    state.SkipWithError("no connection to the desktop");
    return;
  }
  Window expected = windows.front()->window();
  for (auto _ : state) {
    auto stacking = longProperty(d, DefaultRootWindow(d), "_NET_CLIENT_LIST_STACKING", XA_WINDOW)
                        .value_or(std::vector<unsigned long>{});
    Window found = 0;
    for (auto it = stacking.rbegin(); found == 0 && it != stacking.rend(); ++it) {
      XWindowAttributes attributes{};
      if (!XGetWindowAttributes(d, *it, &attributes)) continue;
      benchmark::DoNotOptimize(longProperty(d, *it, "_NET_WM_STATE", XA_ATOM));
      auto title = byteProperty(d, *it, "_NET_WM_NAME", atom(d, "UTF8_STRING"));
      benchmark::DoNotOptimize(longProperty(d, *it, "_NET_WM_PID", XA_CARDINAL));
      if (title && vh::containsText(vh::toLower(*title), "needle")) found = *it;
    }
    if (found != expected) state.SkipWithError("the needle was not found");
    benchmark::DoNotOptimize(found);
  }
}

void XdotoolSearch(benchmark::State& state) {
  ensureWindows(static_cast<size_t>(state.range(0)));
  std::string expected = std::to_string(windows.front()->window()) + "\n";
  for (auto _ : state) {
    auto result = runCommand({"xdotool", "search", "--onlyvisible", "--name", "needle"});
    if (result.output != expected) state.SkipWithError("xdotool did not find the needle");
  }
}

using vh::bench::RatioReporter;

void printRatios(const RatioReporter& reporter) {
  for (int count : {30, 100}) {
    auto ours = reporter.microseconds.find("FindWindowHandle/" + std::to_string(count));
    auto anchor = reporter.microseconds.find("XdotoolSearch/" + std::to_string(count));
    auto unbatched = reporter.microseconds.find("OneWindowAtATime/" + std::to_string(count));
    if (ours == reporter.microseconds.end() || anchor == reporter.microseconds.end()) continue;
    std::printf("one search over %3d windows: program %8.3f ms, xdotool %8.3f ms, ratio %.4f",
                count, ours->second / 1000, anchor->second / 1000, ours->second / anchor->second);
    if (unbatched != reporter.microseconds.end())
      std::printf(" (one window at a time: %.3f ms)", unbatched->second / 1000);
    std::printf("\n");
  }
}

// Side by side per window count.
BENCHMARK(FindWindowHandle)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneWindowAtATime)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(XdotoolSearch)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindWindowHandle)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneWindowAtATime)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(XdotoolSearch)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  try {
    session().start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the benchmark desktop did not come up: %s\n", e.what());
    session().stop();
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  windows.clear();
  session().stop();
  benchmark::Shutdown();
  return 0;
}
