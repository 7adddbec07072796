// How long each launched window stands away from its place on sway: an activation of five
// native Wayland windows (the GTK test window) on the three outputs of a private headless sway,
// through the engine and the sway desktop, three rounds.
//
// A separate IPC connection reads the layout tree over and over (about one reading a
// millisecond) while the activation runs. A window's misplaced time runs from its first reading
// with a size (the geometry its first frame is drawn at) to the first reading at its target: 0
// when the first reading already stands there, which is what a placement told in advance gives.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/json.h"
#include "engine/manager.h"
#include "os/linux/sway/desktop.h"
#include "os/linux/sway/ipc_client.h"
#include "os/linux/sway/layout_tree.h"
#include "tests/sway/engine/engine_on_sway.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::duration<double, std::milli>;
using Clock = std::chrono::steady_clock;

constexpr int windowCount = 5;
constexpr int rounds = 3;

struct Target {
  int64_t monitor;
  int32_t x, y, width, height;
  os::Rect absolute;
};
// In the program's numbering (by left edge): 1 at (0, 0), 2 at (1920, 0), 3 at (3200, 0).
const Target targets[windowCount] = {
    {1, 100, 80, 640, 400, os::Rect::atCorner(100, 80, 640, 400)},
    {1, 900, 600, 560, 400, os::Rect::atCorner(900, 600, 560, 400)},
    {2, 100, 80, 700, 380, os::Rect::atCorner(2020, 80, 700, 380)},
    {2, 500, 500, 500, 420, os::Rect::atCorner(2420, 500, 500, 420)},
    {3, 40, 100, 420, 300, os::Rect::atCorner(3240, 100, 420, 300)},
};

std::string titleOf(int round, int i) {
  return "bench window " + std::to_string(round) + "." + std::to_string(i);
}

// Per window title: when it was first read with a size, and when first read at its target.
class PlacementRecorder {
 public:
  explicit PlacementRecorder(const std::string& socket)
      : client_(socket), thread_([this] {
          while (!stop_) {
            read();
            std::this_thread::sleep_for(500us);
          }
        }) {}
  ~PlacementRecorder() {
    stop_ = true;
    thread_.join();
  }

  // Whether the first reading stood at the target's corner, whatever its size.
  bool firstAtCorner(const std::string& title, const os::Rect& target) {
    std::lock_guard lock(mu_);
    auto& seen = seen_[title];
    return seen.sized && seen.firstRect.Left == target.Left && seen.firstRect.Top == target.Top;
  }

  double misplacedMs(const std::string& title, const os::Rect& target) {
    std::lock_guard lock(mu_);
    auto& seen = seen_[title];
    if (std::getenv("VORNHALL_BENCH_TRACE"))
      std::printf("%s: first read at (%d, %d) %dx%d\n", title.c_str(), seen.firstRect.Left,
                  seen.firstRect.Top, seen.firstRect.width(), seen.firstRect.height());
    if (seen.firstRect == target) return 0;
    if (!seen.placed) return -1;
    return Ms(seen.placedAt - seen.firstAt).count();
  }

 private:
  struct Seen {
    Clock::time_point firstAt, placedAt;
    os::Rect firstRect;
    bool sized = false, placed = false;
  };
  void read() {
    auto reply = client_.request(os::sway::MessageType::getTree, {});
    auto now = Clock::now();
    if (!reply) return;
    auto windows = os::sway::readWindows(*reply);
    if (!windows) return;
    std::lock_guard lock(mu_);
    for (const auto& w : *windows) {
      if (w.title.empty()) continue;  // not titled yet: its title names it below
      auto& seen = seen_[w.title];
      if (!seen.sized && w.rect.width() > 0) {
        seen.sized = true;
        seen.firstAt = now;
        seen.firstRect = w.rect;
      }
      for (const auto& t : targets)
        if (seen.sized && !seen.placed && w.rect == t.absolute) {
          seen.placed = true;
          seen.placedAt = now;
        }
    }
  }

  os::sway::IpcClient client_;
  std::mutex mu_;
  std::map<std::string, Seen> seen_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

std::shared_ptr<Workspace> benchWorkspace(int round) {
  auto ws = std::make_shared<Workspace>();
  ws->WorkspaceID = "sway-bench";
  ws->Name = "sway bench";
  std::vector<LaunchStep> steps;
  for (int i = 0; i < windowCount; ++i) {
    LaunchStep s;
    s.Step = i + 1;
    s.Type = "application";
    s.Executable = swaytest::testWindowProgram();
    s.Arguments = List<std::string>({titleOf(round, i)});
    const Target& t = targets[i];
    s.WindowRules = WindowRules{"", t.monitor, t.x, t.y, t.width, t.height};
    steps.push_back(std::move(s));
  }
  ws->LaunchSequence = List<LaunchStep>(std::move(steps));
  return ws;
}

}  // namespace
}  // namespace vh

int main() {
  using namespace vh;
  try {
    swaytest::session().start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the benchmark compositor did not come up: %s\n", e.what());
    swaytest::session().stop();
    return 1;
  }
  std::vector<double> all;
  int atCorner = 0;
  {
    PlacementRecorder recorder(swaytest::session().socketPath());
    RealSwayPlatform real;
    WorkspaceManager manager(real.platform());
    for (int round = 0; round < rounds; ++round) {
      auto started = manager.ActivateWorkspace(Cancellation::background(), benchWorkspace(round));
      if (!started) {
        std::fprintf(stderr, "round %d: %s\n", round, started.error().message().c_str());
        continue;
      }
      manager.waitForTasks();
      for (int i = 0; i < windowCount; ++i) {
        atCorner += recorder.firstAtCorner(titleOf(round, i), targets[i].absolute);
        double ms = recorder.misplacedMs(titleOf(round, i), targets[i].absolute);
        if (ms < 0)
          std::printf("round %d window %d: never stood at its target\n", round, i);
        else
          all.push_back(ms);
      }
      (void)manager.TeardownActiveWorkspace();
      swaytest::waitUntil([] { return swaytest::treeWindows().empty(); }, 10s);
    }
  }
  swaytest::session().stop();
  if (all.empty()) return 1;
  std::sort(all.begin(), all.end());
  std::printf(
      "sway misplaced time per window, %zu windows (%d rounds of %d on 3 outputs): median "
      "%.1f ms, max %.1f ms\n",
      all.size(), rounds, windowCount, all[all.size() / 2], all.back());
  return all.size() == static_cast<size_t>(rounds * windowCount) ? 0 : 1;
}
