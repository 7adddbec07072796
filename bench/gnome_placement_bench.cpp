// How long each launched window stands anywhere but its place on GNOME Shell: an activation of
// five native Wayland (GTK) windows on two monitors by the engine, on the headless GNOME Shell
// with the program's extension that scripts/bench starts (scripts/lib/gnome.sh). A connection of
// the bench's own follows the extension's signals and reads the window's frame at each one: the
// misplaced time of a window is from the Shell showing it until its frame first equals the
// target (0 when the frame read as it was shown already stands there).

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
#include "os/linux/gnome/shell_desktop.h"
#include "os/linux/gnome/shell_extension.h"
#include "tests/support/real_services.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int windowCount = 5;
constexpr int rounds = 3;

// Targets in the program's numbering (monitor 1: 1920x1080 at x 0, 2: 1280x1024 at x 1920).
const bench::FrameTarget targets[windowCount] = {
    {1, 100, 80, 640, 400, os::Rect::atCorner(100, 80, 640, 400)},
    {1, 900, 300, 500, 400, os::Rect::atCorner(900, 300, 500, 400)},
    {1, 300, 600, 700, 380, os::Rect::atCorner(300, 600, 700, 380)},
    {2, 100, 80, 600, 420, os::Rect::atCorner(2020, 80, 600, 420)},
    {2, 500, 500, 420, 300, os::Rect::atCorner(2420, 500, 420, 300)},
};
constexpr const char* titlePrefix = "gnome bench window";

struct Sighting {
  double t;  // ms since the round began
  os::Rect frame;
};

// Each window's frames from the Shell showing it on, by the Shell's window id.
struct Recording {
  std::mutex mutex;
  std::map<uint64_t, double> shown;
  std::map<uint64_t, std::vector<Sighting>> frames;
  std::map<uint64_t, std::string> titles;
};

double misplacedTime(double shown, const std::vector<Sighting>& sightings, const os::Rect& target) {
  for (const auto& s : sightings)
    if (s.t >= shown && s.frame == target) return s.t - shown;
  return -1;
}

int run() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address) {
    std::fprintf(stderr, "no session bus: run through scripts/bench, which starts GNOME Shell\n");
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
    auto begin = Clock::now();
    auto since = [&] {
      return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    };
    // Every frame read as the extension tells of a change; the shown time before the read.
    auto record = [&](GVariant* parameters, bool shown) {
      guint64 id = 0;
      g_variant_get(parameters, "(t)", &id);
      double t = since();
      auto reply =
          os::gnome::callExtension(**bus, "ListWindows", nullptr, os::gnome::windowListingType);
      if (!reply) return;
      std::lock_guard lock(recording.mutex);
      if (shown) recording.shown.try_emplace(id, t);
      for (const auto& w : os::gnome::readWindowListing(reply->get()).windows) {
        if (w.window.handle != id) continue;
        recording.frames[id].push_back({t, w.window.outer});
        recording.titles[id] = w.window.title;
      }
    };
    const char* interface = os::gnome::extensionInterface;
    const char* path = os::gnome::extensionPath;
    unsigned shownSignal =
        (*bus)->subscribe(path, interface, "WindowShown", [&](GVariant* p) { record(p, true); });
    unsigned movedSignal =
        (*bus)->subscribe(path, interface, "WindowMoved", [&](GVariant* p) { record(p, false); });

    auto desktop = os::GnomeShellDesktop::connect(address);
    if (!desktop) {
      std::fprintf(stderr, "%s\n", desktop.error().message().c_str());
      return 1;
    }
    RealServices services;
    WorkspaceManager manager(services.platform(**desktop));
    if (auto activated = manager.ActivateWorkspace(
            Cancellation::background(),
            bench::gtkWindowWorkspace("gnome-bench", titlePrefix, targets));
        !activated) {
      std::fprintf(stderr, "activation failed: %s\n", activated.error().message().c_str());
      return 1;
    }
    manager.waitForTasks();
    std::this_thread::sleep_for(300ms);
    (*bus)->unsubscribe(shownSignal);
    (*bus)->unsubscribe(movedSignal);
    {
      std::lock_guard lock(recording.mutex);
      for (int i = 0; i < windowCount; ++i) {
        uint64_t id = 0;
        for (const auto& [window, title] : recording.titles)
          if (title == bench::windowTitle(titlePrefix, i)) id = window;
        auto shown = recording.shown.find(id);
        const auto& sightings = recording.frames[id];
        double t = shown == recording.shown.end()
                       ? -1
                       : misplacedTime(shown->second, sightings, targets[i].frame);
        // VORNHALL_BENCH_TRACE=1: each window's frames from its showing on.
        if (std::getenv("VORNHALL_BENCH_TRACE"))
          for (const auto& s : sightings)
            std::printf("  window %d %+.1f ms: %d,%d %dx%d\n", i,
                        s.t - (shown == recording.shown.end() ? 0 : shown->second), s.frame.Left,
                        s.frame.Top, s.frame.width(), s.frame.height());
        if (t < 0) {
          std::fprintf(stderr, "round %d: window %d never stood at its target\n", round, i);
          return 1;
        }
        times.push_back(t);
      }
    }
    (void)manager.TeardownActiveWorkspace();
    std::this_thread::sleep_for(500ms);
  }
  std::sort(times.begin(), times.end());
  double median = times[times.size() / 2];
  std::printf(
      "GNOME Shell misplaced time per window, %d windows on 2 monitors, %d rounds: median %.1f "
      "ms, max %.1f ms\n",
      windowCount, rounds, median, times.back());
  return 0;
}

}  // namespace
}  // namespace vh

int main() {
  return vh::run();
}
