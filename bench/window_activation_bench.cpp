// How long each launched window stands where the window manager first put it before it reaches
// its place: an activation of five windows on the three-monitor test desktop, by the program
// (the test host, driven over its HTTP interface as the page drives it) against a shell script
// that does the same placements with xdotool (search --sync --pid, windowmove, windowsize).
//
// A separate X client records, for every new top-level frame, when it was mapped and when it
// last moved or changed size; the misplaced time of a window is the time between the two (0
// when it was placed before it was mapped). Both sides must end with every window at its
// target, or the round counts as failed.

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/frame_recorder.h"
#include "bench/window_targets.h"
#include "engine/document/workspace.h"
#include "tests/x11/support/x_session.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using bench::FrameRecorder;
using x11test::frameGeometry;
using x11test::Geometry;

constexpr int windowCount = 5;
constexpr int rounds = 3;

using bench::Target;
const std::vector<Target>& targets = bench::threeMonitorTargets;

std::string titleOf(int i) {
  return "bench window " + std::to_string(i);
}

// The client windows of the bench titles, by title index; missing ones are 0.
std::vector<Window> benchWindows() {
  std::vector<Window> found(windowCount, 0);
  Display* d = x11test::session().display();
  for (Window w : x11test::clientWindows()) {
    char* name = nullptr;
    if (!XFetchName(d, w, &name) || !name) continue;
    for (int i = 0; i < windowCount; ++i)
      if (titleOf(i) == name) found[i] = w;
    XFree(name);
  }
  return found;
}

bool allAtTargets() {
  auto windows = benchWindows();
  for (int i = 0; i < windowCount; ++i)
    if (!windows[i] || !(frameGeometry(windows[i]) == targets[i].absolute)) return false;
  return true;
}

// Records one side: `begin` starts the placements, `end` ends the programs. Empty when the
// windows did not all reach their targets within 20 s.
std::vector<double> record(const std::function<void()>& begin, const std::function<void()>& end) {
  std::vector<double> times;
  {
    FrameRecorder recorder;
    begin();
    bool placed = x11test::waitUntil(allAtTargets, 20s);
    // Late moves (a re-placement, a program's own) still count.
    std::this_thread::sleep_for(1500ms);
    if (placed && allAtTargets()) times = recorder.misplacedTimes();
  }
  end();
  x11test::waitUntil([] { return x11test::clientWindows().empty(); }, 10s);
  std::this_thread::sleep_for(300ms);
  return times;
}

// The test host with a configuration folder of its own; ended with the object.
class TestHost {
 public:
  TestHost(const std::string& program, const std::filesystem::path& home) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    FILE* stream = fdopen(out[0], "r");
    char line[512] = {};
    if (!stream || !std::fgets(line, sizeof line, stream))
      throw std::runtime_error("the test host printed no line");
    std::string text(line);
    auto at = text.find("http://");
    auto tokenAt = text.find("?token=");
    if (at == std::string::npos || tokenAt == std::string::npos)
      throw std::runtime_error("unexpected test host line: " + text);
    base_ = text.substr(at, text.find('/', at + 7) - at);
    token_ = text.substr(tokenAt + 7);
    while (!token_.empty() && (token_.back() == '\n' || token_.back() == '\r')) token_.pop_back();
    stream_ = stream;
  }
  ~TestHost() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    if (stream_) std::fclose(stream_);
  }
  // Calls a bound operation with a JSON array of arguments; the answer's body.
  std::string call(const std::string& operation, const std::string& arguments) {
    return x11test::runCommand({"curl", "-s", "-X", "POST", "-H", "X-Vornhall-Token: " + token_,
                                "-H", "Content-Type: application/json", "--data-binary", arguments,
                                base_ + "/call/" + operation})
        .output;
  }

 private:
  pid_t pid_ = 0;
  FILE* stream_ = nullptr;
  std::string base_, token_;
};

std::string benchWorkspace(const std::string& program) {
  Workspace ws;
  ws.WorkspaceID = "bench";
  ws.Name = "Bench";
  for (int i = 0; i < windowCount; ++i) {
    LaunchStep s;
    s.Step = i + 1;
    s.Type = "application";
    s.Executable = program;
    s.Arguments = List<std::string>(
        {"--title", titleOf(i), "--x", "10", "--y", "10", "--width", "300", "--height", "200"});
    const Target& t = targets[i];
    s.WindowRules = WindowRules{"", t.monitor, t.x, t.y, t.width, t.height};
    ws.LaunchSequence.push_back(std::move(s));
  }
  return encodeWorkspace(ws);
}

// The frame openbox gives a test window: outer size minus client size.
std::pair<int, int> frameExtents() {
  x11test::TestWindow w({.title = "extents probe", .width = 300, .height = 200});
  Geometry g = frameGeometry(w.window());
  return {g.width - 300, g.height - 200};
}

std::string xdotoolScript(std::pair<int, int> extents) {
  // xdotool sizes the client area; it gets the target less the frame.
  std::string script = "placers=()\n";
  for (int i = 0; i < windowCount; ++i) {
    const Geometry& g = targets[i].absolute;
    script += "\"$0\" --title '" + titleOf(i) +
              "' --x 10 --y 10 --width 300 --height 200 >/dev/null 2>&1 &\n"
              "pid=$!\n"
              "( w=$(xdotool search --sync --onlyvisible --pid $pid | head -n1); "
              "xdotool windowmove $w " +
              std::to_string(g.x) + " " + std::to_string(g.y) + " windowsize $w " +
              std::to_string(g.width - extents.first) + " " +
              std::to_string(g.height - extents.second) + " ) &\nplacers+=($!)\n";
  }
  return script + "wait \"${placers[@]}\"\n";
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
double maximum(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

int run() {
  const std::string program = VORNHALL_TEST_WINDOW;
  auto home = std::filesystem::temp_directory_path() / ("vh-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(home / ".config");
  TestHost host(VORNHALL_TESTHOST, home);
  std::string saved = host.call("SaveWorkspace", "[" + benchWorkspace(program) + "]");
  if (saved.find("\"error\"") != std::string::npos) {
    std::fprintf(stderr, "the workspace was not saved: %s\n", saved.c_str());
    return 1;
  }
  auto extents = frameExtents();
  std::string script = xdotoolScript(extents);

  std::vector<double> ours, anchor;
  int oursFailed = 0, anchorFailed = 0;
  for (int round = 0; round < rounds; ++round) {
    auto engine = record([&] { host.call("ActivateWorkspace", "[\"bench\"]"); },
                         [&] { host.call("TeardownActiveWorkspace", "[]"); });
    if (engine.empty())
      ++oursFailed;
    else
      ours.insert(ours.end(), engine.begin(), engine.end());

    x11test::ChildProcess placer;
    auto xdotool = record(
        [&] {
          placer = x11test::ChildProcess({"bash", "-c", script, program});
        },
        [&] {
          placer.stop();
          for (const auto& w : benchWindows())
            if (w) x11test::runCommand({"xdotool", "windowkill", std::to_string(w)});
        });
    if (xdotool.empty())
      ++anchorFailed;
    else
      anchor.insert(anchor.end(), xdotool.begin(), xdotool.end());
  }
  std::filesystem::remove_all(home);

  std::printf("misplaced time per window, %d windows on 3 monitors, %d rounds (frame %dx%d)\n",
              windowCount, rounds, extents.first, extents.second);
  std::printf("  program (test host): median %6.1f ms, max %6.1f ms (%d rounds failed)\n",
              median(ours), maximum(ours), oursFailed);
  std::printf("  xdotool script:      median %6.1f ms, max %6.1f ms (%d rounds failed)\n",
              median(anchor), maximum(anchor), anchorFailed);
  if (median(anchor) > 0)
    std::printf("  ratio program / xdotool: median %.3f, max %.3f\n", median(ours) / median(anchor),
                maximum(ours) / std::max(1e-9, maximum(anchor)));
  return oursFailed || anchorFailed ? 1 : 0;
}

}  // namespace
}  // namespace vh

int main() {
  try {
    vh::x11test::session().start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the benchmark desktop did not come up: %s\n", e.what());
    vh::x11test::session().stop();
    return 1;
  }
  int rc = 1;
  try {
    rc = vh::run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_window_activation: %s\n", e.what());
  }
  vh::x11test::session().stop();
  return rc;
}
