// How long each launched window stands anywhere but its place on KWin: an activation of five
// native Wayland (GTK) windows on three outputs by the engine, on the headless KWin that
// scripts/bench starts (scripts/lib/kwin.sh). A KWin script of the bench's own, loaded before
// the activation, records in KWin's own clock when each window was added (its first frame is
// shown after that) and every change of its frame; the misplaced time of a window is from its
// addition until its frame first equals the target (0 when it was added there).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/gtk_window_workspace.h"
#include "engine/manager.h"
#include "os/linux/kwin/kwin_desktop.h"
#include "os/linux/kwin/script_runner.h"
#include "tests/support/real_services.h"

namespace vh {
namespace {

using namespace std::chrono_literals;

constexpr int windowCount = 5;
constexpr int rounds = 3;

// Targets in the program's numbering (outputs 1, 2, 3 at x 0, 1280, 2560) and as frames.
const bench::FrameTarget targets[windowCount] = {
    {1, 100, 80, 640, 400, os::Rect::atCorner(100, 80, 640, 400)},
    {1, 700, 300, 500, 400, os::Rect::atCorner(700, 300, 500, 400)},
    {2, 100, 80, 700, 380, os::Rect::atCorner(1380, 80, 700, 380)},
    {2, 600, 350, 500, 420, os::Rect::atCorner(1880, 350, 500, 420)},
    {3, 40, 100, 420, 300, os::Rect::atCorner(2600, 100, 420, 300)},
};
constexpr const char* titlePrefix = "kwin bench window";

constexpr std::string_view recorder = R"js(
function vhRecord(kind, c) {
  var f = vhFrame(c);
  vhReport({event: kind, title: String(c.caption || ""), t: Date.now(), x: f.x, y: f.y,
            width: f.width, height: f.height});
}
workspace.clientAdded.connect(function(c) {
  vhRecord("added", c);
  c.frameGeometryChanged.connect(function() { vhRecord("moved", c); });
  c.captionChanged.connect(function() { vhRecord("moved", c); });
});
vhReport({ready: true});
)js";

struct Sighting {
  double t;
  os::Rect frame;
};

struct Recording {
  std::mutex mutex;
  std::map<std::string, std::vector<Sighting>> byTitle;
};

// The misplaced time of one window, or a negative value when it never reached its target.
double misplacedTime(const std::vector<Sighting>& sightings, const os::Rect& target) {
  if (sightings.empty()) return -1;
  double added = sightings.front().t;
  for (const auto& s : sightings)
    if (s.frame == target) return s.t - added;
  return -1;
}

int run() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address) {
    std::fprintf(stderr, "no session bus: run through scripts/bench, which starts KWin\n");
    return 1;
  }
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    Recording recording;
    auto bus = os::kwin::KWinBus::connect(address);
    if (!bus) {
      std::fprintf(stderr, "%s\n", bus.error().message().c_str());
      return 1;
    }
    os::kwin::ScriptRunner runner(**bus, [&](const std::string&, const nlohmann::json& r) {
      if (!r.contains("event")) return;
      std::lock_guard lock(recording.mutex);
      recording.byTitle[r["title"].get<std::string>()].push_back(
          {r["t"].get<double>(),
           os::Rect::atCorner(r["x"].get<int32_t>(), r["y"].get<int32_t>(),
                              r["width"].get<int32_t>(), r["height"].get<int32_t>())});
    });
    auto recorderName = runner.start(recorder, nlohmann::json::object(), 3000ms);
    if (!recorderName) {
      std::fprintf(stderr, "%s\n", recorderName.error().message().c_str());
      return 1;
    }
    auto desktop = os::KWinDesktop::connect(address);
    if (!desktop) {
      std::fprintf(stderr, "%s\n", desktop.error().message().c_str());
      return 1;
    }
    RealServices services;
    WorkspaceManager manager(services.platform(**desktop));
    if (auto activated = manager.ActivateWorkspace(
            Cancellation::background(),
            bench::gtkWindowWorkspace("kwin-bench", titlePrefix, targets));
        !activated) {
      std::fprintf(stderr, "activation failed: %s\n", activated.error().message().c_str());
      return 1;
    }
    manager.waitForTasks();
    std::this_thread::sleep_for(300ms);
    {
      std::lock_guard lock(recording.mutex);
      for (int i = 0; i < windowCount; ++i) {
        // A window's sightings start when it was added, whatever title it had then.
        std::vector<Sighting> sightings;
        for (auto& [title, list] : recording.byTitle)
          if (title == bench::windowTitle(titlePrefix, i)) sightings = list;
        double t = misplacedTime(sightings, targets[i].frame);
        // VORNHALL_BENCH_TRACE=1: each window's frames from its addition on.
        if (std::getenv("VORNHALL_BENCH_TRACE"))
          for (const auto& s : sightings)
            std::printf("  window %d +%.0f ms: %d,%d %dx%d\n", i, s.t - sightings.front().t,
                        s.frame.Left, s.frame.Top, s.frame.width(), s.frame.height());
        if (t < 0) {
          std::fprintf(stderr, "round %d: window %d never stood at its target\n", round, i);
          return 1;
        }
        times.push_back(t);
      }
    }
    (void)manager.TeardownActiveWorkspace();
    runner.stop(*recorderName);
    std::this_thread::sleep_for(500ms);
  }
  std::sort(times.begin(), times.end());
  double median = times[times.size() / 2];
  std::printf(
      "KWin misplaced time per window, %d windows on 3 outputs, %d rounds: median %.0f ms, "
      "max %.0f ms\n",
      windowCount, rounds, median, times.back());
  return 0;
}

}  // namespace
}  // namespace vh

int main() {
  return vh::run();
}
