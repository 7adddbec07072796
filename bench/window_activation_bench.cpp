// Activation of a workspace of five window steps on a private X desktop, from the call until the
// last window stands at its target geometry, against a shell script that does the same with
// xdotool (search --sync --pid, windowmove, windowsize). Also reports, per window, how long it
// stood somewhere else between appearing and being placed, and the same for a variant whose
// 200 ms search pause ends early when the window manager's client list changes.
//
// Without a display of its own the program runs itself again on a fresh Xvfb + openbox
// (scripts/lib/desktop.sh).

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/manager.h"
#include "os/linux/desktop.h"
#include "os/linux/docker_desktop.h"
#include "os/linux/health_probes.h"
#include "os/linux/launch_conventions.h"
#include "os/linux/processes.h"
#include "os/linux/user_files.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::duration<double, std::milli>;
using SteadyTime = std::chrono::steady_clock::time_point;

constexpr int kWindows = 5;
constexpr int kRounds = 5;

struct NullShell final : os::Shell {
  Result<void> ShellExecute(os::WindowHandle, const std::string&, const std::string&,
                            const std::string&, const std::string&, int) override {
    return {};
  }
  Result<void> SetWindowsTheme(bool) override { return {}; }
  Result<void> SetAutoStart(bool, const std::string&) override { return {}; }
  Result<std::string> GetUserLocale() override { return std::string("en-US"); }
};
struct NullProbe final : os::SystemProbe {
  Result<os::MemoryStats> GetMemoryStats() override { return os::MemoryStats{}; }
  Result<os::SystemTimes> GetSystemTimesRaw() override { return os::SystemTimes{}; }
  Result<os::InterfaceStats> GetPrimaryInterfaceStats() override { return os::InterfaceStats{}; }
};
struct NullIcons final : os::GameIcons {
  Result<std::string> GetSteamGameIconBase64(const std::string&) override { return fail("none"); }
  Result<std::string> GetXboxGameIconBase64(const std::string&) override { return fail("none"); }
  Result<std::string> GetEAGameIconBase64(const std::string&) override { return fail("none"); }
  Result<std::string> GetBattleNetGameIconBase64(const std::string&) override {
    return fail("none");
  }
};
struct NullHotkeys final : os::HotkeyFacility {
  Result<std::unique_ptr<os::HotkeyRegistration>> Register(uint32_t, uint32_t,
                                                           std::function<void()>) override {
    return fail("none");
  }
};

// The proposed variant: a search pause (200 ms) ends as soon as the window manager's client
// list changes; every other pause is slept in full.
class ClientListClock final : public Clock {
 public:
  ClientListClock() : listener_([this] { listen(); }) {}
  ~ClientListClock() override {
    stop_ = true;
    listener_.join();
  }
  time_point now() override { return std::chrono::steady_clock::now(); }
  void sleepFor(std::chrono::nanoseconds d) override {
    if (d != 200ms) return std::this_thread::sleep_for(d);
    std::unique_lock lock(mu_);
    uint64_t seen = generation_;
    changed_.wait_for(lock, d, [&] { return generation_ != seen; });
  }

 private:
  void listen() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    Atom list = XInternAtom(display, "_NET_CLIENT_LIST", False);
    Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    XFlush(display);
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    while (!stop_) {
      if (!XPending(display)) {
        ::poll(&fd, 1, 20);
        continue;
      }
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == PropertyNotify &&
          (event.xproperty.atom == list || event.xproperty.atom == stacking)) {
        std::lock_guard lock(mu_);
        ++generation_;
        changed_.notify_all();
      }
    }
    XCloseDisplay(display);
  }

  std::mutex mu_;
  std::condition_variable changed_;
  uint64_t generation_ = 0;
  std::atomic<bool> stop_{false};
  std::thread listener_;
};

struct Target {
  int32_t x, y, width, height;
};
const Target kTargets[kWindows] = {{100, 80, 640, 400},
                                   {800, 80, 500, 420},
                                   {1400, 80, 420, 300},
                                   {100, 600, 700, 380},
                                   {900, 600, 560, 400}};

std::string titleOf(int i) {
  return "bench window " + std::to_string(i);
}

// When each window first showed up and when it first stood at its target.
struct Timeline {
  SteadyTime start;
  SteadyTime appeared[kWindows]{}, placed[kWindows]{};
  bool complete = false;
};

// Watches the desktop every 2 ms until every window stands at its target (or 20 s passed).
// `accept` decides what counts as placed for a window.
Timeline watch(os::Desktop& desktop, SteadyTime start,
               const std::function<bool(int, const os::Rect&)>& accept) {
  Timeline t;
  t.start = start;
  std::map<std::string, int> byTitle;
  for (int i = 0; i < kWindows; ++i) byTitle[titleOf(i)] = i;
  int placed = 0;
  while (placed < kWindows && std::chrono::steady_clock::now() - start < 20s) {
    desktop.EnumWindows([&](os::WindowHandle w) {
      auto title = desktop.GetWindowText(w);
      auto it = title ? byTitle.find(*title) : byTitle.end();
      if (it == byTitle.end() || !desktop.IsWindowVisible(w)) return true;
      int i = it->second;
      auto now = std::chrono::steady_clock::now();
      if (t.appeared[i] == SteadyTime{}) t.appeared[i] = now;
      auto rect = desktop.GetWindowRect(w);
      if (t.placed[i] == SteadyTime{} && rect && accept(i, *rect)) {
        t.placed[i] = now;
        ++placed;
      }
      return true;
    });
    std::this_thread::sleep_for(2ms);
  }
  t.complete = placed == kWindows;
  return t;
}

bool atTarget(int i, const os::Rect& r) {
  const Target& g = kTargets[i];
  return r == os::Rect{g.x, g.y, g.x + g.width, g.y + g.height};
}

std::shared_ptr<Workspace> benchWorkspace(const std::string& program) {
  auto ws = std::make_shared<Workspace>();
  ws->WorkspaceID = "bench";
  ws->Name = "Bench";
  for (int i = 0; i < kWindows; ++i) {
    LaunchStep s;
    s.Step = i + 1;
    s.Type = "application";
    s.Executable = program;
    s.Arguments = List<std::string>(
        {"--title", titleOf(i), "--x", "10", "--y", "10", "--width", "300", "--height", "200"});
    const Target& g = kTargets[i];
    s.WindowRules = WindowRules{"", 1, g.x, g.y, g.width, g.height};
    ws->LaunchSequence.push_back(std::move(s));
  }
  return ws;
}

Timeline runEngine(Clock& clock, os::LinuxDesktop& desktop, os::LinuxProcesses& processes,
                   const std::string& program) {
  NullShell shell;
  NullProbe probe;
  NullIcons icons;
  NullHotkeys hotkeys;
  os::LinuxHealthProbes health;
  os::LinuxLaunchConventions conventions;
  os::LinuxUserFiles files;
  os::LinuxDockerDesktop docker;
  WorkspaceManager manager({desktop, shell, processes, probe, icons, hotkeys, clock, health,
                            conventions, files, docker});
  manager.SetOnLog([](const std::string&) {});
  auto start = std::chrono::steady_clock::now();
  if (auto r = manager.ActivateWorkspace(Cancellation::background(), benchWorkspace(program)); !r)
    std::fprintf(stderr, "activation failed: %s\n", r.error().message().c_str());
  Timeline t = watch(desktop, start, atTarget);
  manager.waitForTasks();
  (void)manager.TeardownActiveWorkspace();
  return t;
}

// The frame a client window of the test program gets: outer size minus client size.
std::pair<int32_t, int32_t> frameExtents(os::LinuxDesktop& desktop, os::LinuxProcesses& processes,
                                         const std::string& program) {
  os::StartOptions o;
  o.program = program;
  o.arguments = {"--title", titleOf(0), "--width", "300", "--height", "200"};
  auto handle = processes.start(o);
  std::pair<int32_t, int32_t> extents{0, 0};
  for (int tries = 0; handle && tries < 500; ++tries) {
    auto w = os::findWindowHandle(desktop, (*handle)->pid(), "");
    auto rect = w ? desktop.GetWindowRect(w) : Result<os::Rect>(fail("none"));
    if (rect && rect->Right - rect->Left > 300) {
      extents = {rect->Right - rect->Left - 300, rect->Bottom - rect->Top - 200};
      break;
    }
    std::this_thread::sleep_for(10ms);
  }
  if (handle) (void)(*handle)->terminate(), (void)(*handle)->wait();
  return extents;
}

Timeline runXdotool(os::LinuxDesktop& desktop, os::LinuxProcesses& processes,
                    const std::string& program, std::pair<int32_t, int32_t> extents) {
  // xdotool sizes the client area; it gets the target less the frame.
  std::string script = "placers=()\n";
  for (int i = 0; i < kWindows; ++i) {
    const Target& g = kTargets[i];
    script += fmt::format(
        "\"$0\" --title '{}' --x 10 --y 10 --width 300 --height 200 >/dev/null 2>&1 &\n"
        "pid=$!; echo $pid\n"
        "( w=$(xdotool search --sync --onlyvisible --pid $pid | head -n1); "
        "xdotool windowmove $w {} {} windowsize $w {} {} ) &\nplacers+=($!)\n",
        titleOf(i), g.x, g.y, g.width - extents.first, g.height - extents.second);
  }
  script += "wait \"${placers[@]}\"\n";
  os::StartOptions o;
  o.program = "bash";
  o.arguments = {"-c", script, program};
  o.standardOutput = os::StreamMode::Capture;
  auto start = std::chrono::steady_clock::now();
  auto handle = processes.start(o);
  // Whether xdotool's move lands the frame or the client at the point depends on the window
  // manager's reading of the gravity: either counts as placed.
  Timeline t = watch(desktop, start, [&](int i, const os::Rect& r) {
    const Target& g = kTargets[i];
    return r.Right - r.Left == g.width && r.Bottom - r.Top == g.height &&
           std::abs(r.Left - g.x) <= extents.first && std::abs(r.Top - g.y) <= extents.second;
  });
  if (handle) {
    auto done = (*handle)->wait();
    if (done) {
      std::istringstream pids(done->capturedOutput);
      for (pid_t pid; pids >> pid;) ::kill(pid, SIGKILL);
    }
  }
  return t;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Summary {
  std::vector<double> totals, displaced;
  int incomplete = 0;
  void add(const Timeline& t) {
    if (!t.complete) {
      ++incomplete;
      return;
    }
    SteadyTime last = t.start;
    for (int i = 0; i < kWindows; ++i) {
      last = std::max(last, t.placed[i]);
      displaced.push_back(Ms(t.placed[i] - t.appeared[i]).count());
    }
    totals.push_back(Ms(last - t.start).count());
  }
  void print(const char* name) const {
    double worst = displaced.empty() ? 0 : *std::max_element(displaced.begin(), displaced.end());
    std::printf(
        "%-34s total median %7.1f ms | displaced per window median %6.1f ms, max %6.1f ms%s\n",
        name, median(totals), median(displaced), worst,
        incomplete ? fmt::format(" ({} rounds incomplete)", incomplete).c_str() : "");
  }
};

int runOnDesktop() {
  const std::string program = VORNHALL_TEST_WINDOW;
  os::LinuxDesktop desktop;
  os::LinuxProcesses processes;
  auto extents = frameExtents(desktop, processes, program);
  SystemClock sleeping;
  Summary ours, events, xdotool;
  for (int round = 0; round < kRounds; ++round) {
    ours.add(runEngine(sleeping, desktop, processes, program));
    std::this_thread::sleep_for(300ms);
    xdotool.add(runXdotool(desktop, processes, program, extents));
    std::this_thread::sleep_for(300ms);
    ClientListClock listening;
    events.add(runEngine(listening, desktop, processes, program));
    std::this_thread::sleep_for(300ms);
  }
  std::printf("%d windows, %d rounds, frame %dx%d\n", kWindows, kRounds, extents.first,
              extents.second);
  ours.print("engine (200 ms search pause)");
  xdotool.print("xdotool script");
  events.print("engine (pause ends on client list)");
  if (!xdotool.totals.empty() && !ours.totals.empty())
    std::printf("ratio engine / xdotool: %.2f\n", median(ours.totals) / median(xdotool.totals));
  return 0;
}

}  // namespace
}  // namespace vh

int main(int, char** argv) {
  if (std::getenv("VH_BENCH_ON_DESKTOP")) return vh::runOnDesktop();
  std::string self = vh::os::LinuxProcesses().ownExecutablePath();
  std::string run =
      "source \"$1/scripts/lib/desktop.sh\" && desktop_start 2560x1440 || exit 1\n"
      "VH_BENCH_ON_DESKTOP=1 \"$2\"; rc=$?\ndesktop_stop\nexit $rc\n";
  execl("/bin/bash", "bash", "-c", run.c_str(), "bash", VORNHALL_SOURCE_DIR, self.c_str(),
        static_cast<char*>(nullptr));
  std::perror(argv[0]);
  return 1;
}
