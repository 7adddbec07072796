/*
 * Brings up one private headless sway for the test process and gives tests swaymsg-based reads of
 * its state. start() checks the needed tools, writes a config and a runtime folder under a
 * temporary directory, and sets the wlroots and Wayland environment. It then launches sway, under
 * setpriv as uid 65534 when root, and polls until both sockets exist and every output is reported.
 * After that it points SWAYSOCK and WAYLAND_DISPLAY at this sway for every child. The queries run
 * swaymsg -r and parse its JSON, and treeWindows flattens get_tree into TreeWindow records.
 */
#include "tests/sway/support/sway_session.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace vh::swaytest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The uid sway runs as when the tests run as root.
constexpr uid_t unprivileged = 65534;

std::string configText() {
  std::string text =
      "xwayland disable\n"
      "focus_follows_mouse no\n"
      "workspace 1 output HEADLESS-1\n"
      "workspace 2 output HEADLESS-1\n"
      "workspace 8 output HEADLESS-2\n"
      "workspace 9 output HEADLESS-3\n";
  // Outputs come from the same table that start() later counts, so the config and the readiness
  // check agree.
  for (const auto& o : outputs)
    text += std::string("output ") + o.name + " resolution " + std::to_string(o.width) + "x" +
            std::to_string(o.height) + " position " + std::to_string(o.x) + " " +
            std::to_string(o.y) + "\n";
  // A binding of the user's own, which a hotkey must not take over.
  text += "bindsym Mod4+t exec foot\n";
  return text;
}

// Returns the bare file name, or empty; the error_code overload turns an unreadable folder into an
// empty result instead of a throw.
std::string findSocket(const std::string& dir, const std::string& prefix) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && entry.is_socket()) return name;
  }
  return {};
}

// Every missing tool is collected into one error before anything is created.
void requireTools() {
  std::string missing;
  for (const char* tool : {"sway", "swaymsg", "foot", "wtype", "grim", "setpriv"})
    if (x11test::runCommand({"sh", "-c", std::string("command -v ") + tool}).exitCode != 0)
      missing += std::string(" ") + tool;
  if (!missing.empty())
    throw std::runtime_error("missing tools:" + missing + " (scripts/setup installs them)");
}

}  // namespace

// A function-local static: one session per process, made on first use.
SwaySession& session() {
  static SwaySession s;
  return s;
}

void SwaySession::start() {
  requireTools();
  // mkdtemp rewrites the XXXXXX in place, so pattern then holds the created path.
  char pattern[] = "/tmp/vh-sway-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("cannot make the runtime folder");
  runtimeDir_ = pattern;
  std::string runtime = runtimeDir_ + "/run";
  std::string config = runtimeDir_ + "/config";
  fs::create_directory(runtime);
  std::ofstream(config) << configText();
  // The folder and config stay readable so sway, possibly running as 65534, can read its config;
  // the runtime folder is closed to 0700 only after it changes owner.
  chmod(runtimeDir_.c_str(), 0755);
  chmod(config.c_str(), 0644);
  bool root = geteuid() == 0;
  if (root && chown(runtime.c_str(), unprivileged, unprivileged) != 0)
    throw std::runtime_error("cannot hand the runtime folder to uid 65534");
  chmod(runtime.c_str(), 0700);

  // Overwrites are forced; sway and every child the tests start inherit this environment.
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("WLR_BACKENDS", "headless", 1);
  setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
  setenv("WLR_RENDERER", "pixman", 1);
  setenv("WLR_HEADLESS_OUTPUTS", "3", 1);
  setenv("GDK_BACKEND", "wayland", 1);
  setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus to wait for
  // Cleared until this sway's sockets are found, so nothing can reach an outer display or
  // compositor in between.
  unsetenv("DISPLAY");
  unsetenv("SWAYSOCK");
  unsetenv("WAYLAND_DISPLAY");

  std::vector<std::string> argv = {"sway", "-c", config};
  if (root)
    argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  sway_ = ChildProcess(argv);

  std::string ipc, display;
  // running() is checked as well, so sockets left by a sway that has already died do not count as
  // up.
  bool up = waitUntil(
      [&] {
        ipc = findSocket(runtime, "sway-ipc.");
        display = findSocket(runtime, "wayland-");
        return !ipc.empty() && !display.empty() && sway_.running();
      },
      10s);
  if (!up) throw std::runtime_error("sway did not open its sockets within 10 s");
  // findSocket gives only the name, so it is joined with the runtime folder here.
  socketPath_ = runtime + "/" + ipc;
  setenv("SWAYSOCK", socketPath_.c_str(), 1);
  setenv("WAYLAND_DISPLAY", display.c_str(), 1);
  // Uses the default 5 s limit; the outputs can appear after the sockets do.
  bool outputsUp = waitUntil([&] {
    auto reply = swaymsg({"-t", "get_outputs"});
    return reply.is_array() && reply.size() == std::size(outputs);
  });
  if (!outputsUp) throw std::runtime_error("sway did not bring up its three outputs");
}

// Also called from the environment's SetUp after a failed start; the error_code overload keeps a
// failed removal from throwing.
void SwaySession::stop() {
  sway_.stop();
  if (!runtimeDir_.empty()) {
    std::error_code ec;
    fs::remove_all(runtimeDir_, ec);
  }
}

nlohmann::json swaymsg(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"swaymsg", "-r"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto result = x11test::runCommand(argv);
  // Parsing without exceptions yields a discarded value on bad output, which fails the callers'
  // is_array and is_object checks.
  return nlohmann::json::parse(result.output, nullptr, false);
}

// swaymsg answers with one object per command; a reply like [{"success":true}] gives true, while a
// non-array, an empty reply or any false success gives false.
bool swayCommand(const std::string& command) {
  auto reply = swaymsg({command});
  if (!reply.is_array() || reply.empty()) return false;
  for (const auto& outcome : reply)
    if (!outcome.value("success", false)) return false;
  return true;
}

namespace {

void collect(const nlohmann::json& node, const std::string& workspace,
             std::vector<TreeWindow>& out) {
  // A workspace node replaces the inherited name for its subtree, so scratchpad windows report
  // __i3_scratch.
  std::string here = node.value("type", "") == "workspace" ? node.value("name", "") : workspace;
  // Only nodes with a numeric pid count as windows; containers and outputs are skipped.
  if (node.contains("pid") && node["pid"].is_number()) {
    const auto& r = node["rect"];
    // app_id and name can be null in the tree, so they are checked before being read.
    out.push_back({node.value("id", int64_t{0}), node.value("pid", 0),
                   node["app_id"].is_string() ? node["app_id"].get<std::string>() : "",
                   node["name"].is_string() ? node["name"].get<std::string>() : "", here,
                   r.value("x", 0), r.value("y", 0), r.value("width", 0), r.value("height", 0),
                   node.value("focused", false), node.value("sticky", false)});
  }
  // Tiled and floating children are both walked, so floating windows are found too.
  for (const char* key : {"nodes", "floating_nodes"})
    if (node.contains(key))
      for (const auto& child : node[key]) collect(child, here, out);
}

}  // namespace

std::vector<TreeWindow> treeWindows() {
  std::vector<TreeWindow> out;
  auto tree = swaymsg({"-t", "get_tree"});
  // A failed parse gives an empty list.
  if (tree.is_object()) collect(tree, "", out);
  return out;
}

TreeWindow windowOf(int64_t conId) {
  for (const auto& w : treeWindows())
    if (w.conId == conId) return w;
  // Absent windows come back with conId 0.
  return {};
}

TreeWindow waitForWindow(int pid, std::chrono::milliseconds limit) {
  TreeWindow found;
  waitUntil(
      [&] {
        for (const auto& w : treeWindows())
          if (w.pid == pid) return (found = w), true;
        return false;
      },
      limit);
  return found;
}

TreeWindow waitForTitle(const std::string& title, std::chrono::milliseconds limit) {
  TreeWindow found;
  waitUntil(
      [&] {
        // A substring match, taking the first window in tree order.
        for (const auto& w : treeWindows())
          if (w.title.find(title) != std::string::npos) return (found = w), true;
        return false;
      },
      limit);
  return found;
}

int64_t Screenshot::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return -1;
  // Rows are width*3 bytes; for width 1280, (100, 50) starts at (50*1280+100)*3 = 192300.
  size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  // Truncated pixel data reads as -1 instead of past the end.
  if (at + 3 > rgb.size()) return -1;
  auto byte = [&](size_t i) {
    return static_cast<int64_t>(static_cast<unsigned char>(rgb[at + i]));
  };
  return byte(0) << 16 | byte(1) << 8 | byte(2);
}

Screenshot screenshot(const std::string& output) {
  // Binary PPM: "P6\n<width> <height>\n255\n" and the pixels.
  auto result = x11test::runCommand({"grim", "-o", output, "-t", "ppm", "-"});
  Screenshot shot;
  std::istringstream in(result.output);
  std::string magic;
  int maximum = 0;
  in >> magic >> shot.width >> shot.height >> maximum;
  // Consumes the single whitespace byte after the maximum; without it every pixel would shift by
  // one byte.
  in.get();
  // Any other header yields a 0x0 shot, whose every pixel is -1.
  if (magic != "P6" || maximum != 255) return {};
  shot.rgb.assign(std::istreambuf_iterator<char>(in), {});
  return shot;
}

std::string testWindowProgram() {
  // A path fixed when the tests are compiled.
  return VORNHALL_WAYLAND_TEST_WINDOW;
}

ChildProcess startTestWindow(const std::string& title) {
  return ChildProcess({testWindowProgram(), title});
}

ChildProcess startFoot(const std::string& title) {
  return ChildProcess({"foot", "-T", title, "sleep", "600"});
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // The condition is checked before the deadline, so it runs at least once even with a zero
    // limit; polling is every 20 ms.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
}

}  // namespace vh::swaytest
