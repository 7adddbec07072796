// One window search over 30 and over 100 windows on a private headless sway: our
// findWindowHandle (one get_tree over the IPC socket, read and searched) against `swaymsg -t
// get_tree` piped through a JSON search, the usual command-line way, on the same compositor.
// The windows are footclient windows of one foot server (a light process for a hundred
// windows); the one searched for is the oldest, the backmost in focus order, so both walk every
// window. Ends with each figure and the ratio of the two.

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "os/linux/sway/desktop.h"
#include "tests/sway/support/sway_session.h"

namespace {

using namespace vh::swaytest;

ChildProcess server;
std::vector<ChildProcess> windows;

// Grows or shrinks the compositor to `count` windows; the first one, the needle, always stays.
void ensureWindows(size_t count) {
  while (windows.size() > count) windows.pop_back();
  while (windows.size() < count) {
    std::string title =
        windows.empty() ? "needle window" : "bench window " + std::to_string(windows.size());
    windows.push_back(ChildProcess({"footclient", "-T", title, "sleep", "3600"}));
  }
  waitUntil([&] { return treeWindows().size() == count; }, std::chrono::seconds(60));
}

void FindWindowHandle(benchmark::State& state) {
  ensureWindows(static_cast<size_t>(state.range(0)));
  vh::os::sway::SwayDesktop desktop(session().socketPath());
  TreeWindow needle = waitForTitle("needle window");
  for (auto _ : state) {
    auto found = vh::os::findWindowHandle(desktop, 0, "NEEDLE");
    if (found != vh::os::WindowHandle(needle.conId))
      state.SkipWithError("the needle was not found");
    benchmark::DoNotOptimize(found);
  }
}

void SwaymsgSearch(benchmark::State& state) {
  ensureWindows(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    auto result = vh::x11test::runCommand(
        {"sh", "-c",
         "swaymsg -t get_tree | python3 -c 'import json,sys\n"
         "def walk(n):\n"
         "  if \"needle\" in (n.get(\"name\") or \"\").lower() and n.get(\"pid\"): "
         "print(n[\"id\"])\n"
         "  [walk(c) for c in n.get(\"nodes\",[])+n.get(\"floating_nodes\",[])]\n"
         "walk(json.load(sys.stdin))'"});
    if (result.output.empty()) state.SkipWithError("swaymsg did not find the needle");
  }
}

using vh::bench::RatioReporter;

void printRatios(const RatioReporter& reporter) {
  for (int count : {30, 100}) {
    auto ours = reporter.microseconds.find("FindWindowHandle/" + std::to_string(count));
    auto anchor = reporter.microseconds.find("SwaymsgSearch/" + std::to_string(count));
    if (ours == reporter.microseconds.end() || anchor == reporter.microseconds.end()) continue;
    std::printf(
        "one search over %3d sway windows: program %8.3f ms, swaymsg %8.3f ms, ratio %.4f\n", count,
        ours->second / 1000, anchor->second / 1000, ours->second / anchor->second);
  }
}

BENCHMARK(FindWindowHandle)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(SwaymsgSearch)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindWindowHandle)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(SwaymsgSearch)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::signal(SIGPIPE, SIG_IGN);
  try {
    session().start();
    // A hundred tiles on one output leave each too small to draw: the windows float instead.
    swayCommand("for_window [app_id=footclient] floating enable");
    server = ChildProcess({"foot", "--server"});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the benchmark compositor did not come up: %s\n", e.what());
    session().stop();
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  windows.clear();
  server.stop();
  session().stop();
  benchmark::Shutdown();
  return 0;
}
