/*
 * Brings up and tears down a private X desktop for the test program and gives tests helpers that
 * read and drive it. start() launches Xvfb, learns its display number over a pipe, opens the
 * shared connection, defines the three RandR monitors from kMonitors and then starts and verifies
 * the chosen window manager; stop() undoes these steps. Every helper works on the connection
 * session() holds, so they need start() to have succeeded. Most reads go through cardinalList,
 * which returns a window property as unsigned 32-bit values, and waitUntil, which polls for the
 * window manager's asynchronous changes.
 */
#include "tests/x11/support/x_session.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace vh::x11test {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(10);
// xfwm4 and kwin_x11 take several seconds on a loaded machine.
constexpr auto kWindowManagerStartLimit = std::chrono::seconds(30);

// Reads the display number Xvfb writes to the -displayfd pipe once it accepts connections.
std::string readDisplayNumber(int fd) {
  std::string number;
  auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // Polls in 100 ms slices so the ten-second deadline is checked even while Xvfb writes nothing.
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    ssize_t n = read(fd, &c, 1);
    // End of file means every write end is closed, as happens when Xvfb exits, since start()
    // closed its own copy; that falls through to the throw.
    if (n <= 0) break;
    // Xvfb writes the number followed by a newline: "1\n" yields "1", which start() turns into
    // ":1".
    if (c == '\n') return number;
    number += c;
  }
  throw std::runtime_error("Xvfb did not report a display number (is Xvfb installed?)");
}

std::vector<unsigned long> cardinalList(Display* d, Window w, const char* name, Atom type) {
  Atom actual;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  // The length is counted in 32-bit units, so up to 65536 items are read; a missing property or
  // one of another type or format gives an empty list.
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 65536, False, type, &actual, &format,
                         &count, &after, &data) == Success &&
      data && format == 32) {
    // Xlib sign-extends 32-bit items into longs; the server's values are unsigned.
    auto* items = reinterpret_cast<unsigned long*>(data);
    // With 64-bit longs, 0xFFFFFFFF comes back with all bits set and the mask restores 0xFFFFFFFF,
    // the value wmDesktop reports for every desktop.
    for (unsigned long i = 0; i < count; ++i) values.push_back(items[i] & 0xFFFFFFFFUL);
  }
  if (data) XFree(data);
  return values;
}

void runOrThrow(const std::vector<std::string>& argv) {
  auto result = runCommand(argv);
  if (result.exitCode != 0) {
    std::string line;
    for (const auto& a : argv) line += a + " ";
    throw std::runtime_error("failed: " + line);
  }
}

void defineMonitors() {
  // For LEFT the geometry is "1920/508x1080/285+0+0": 1920*254/960 is 508 and 1080*254/960 is 285
  // after integer division.
  for (const auto& m : kMonitors) {
    // Physical sizes in millimetres at about 96 dpi; xrandr wants them, nothing reads them.
    std::string geometry = std::to_string(m.width) + "/" + std::to_string(m.width * 254 / 960) +
                           "x" + std::to_string(m.height) + "/" +
                           std::to_string(m.height * 254 / 960) + "+" + std::to_string(m.x) + "+" +
                           std::to_string(m.y);
    // The "*" prefix makes MAIN the primary monitor, and only MAIN is tied to the output "screen";
    // the others are bound to no output.
    runOrThrow({"xrandr", "--setmonitor", std::string(m.primary ? "*" : "") + m.name, geometry,
                m.primary ? "screen" : "none"});
  }
}

}  // namespace

const std::vector<WindowManagerSpec> kWindowManagers = {
    {"openbox", {"openbox", "--config-file", "/etc/xdg/openbox/rc.xml"}},
    // Compositing off: Xvfb has no GPU, and a compositor adds nothing the placement checks need.
    {"xfwm4", {"xfwm4", "--compositor=off"}},
    {"kwin_x11", {"env", "KWIN_COMPOSE=N", "kwin_x11"}},
    {"metacity", {"metacity"}},
    {"mutter", {"mutter", "--x11"}},
    {"fluxbox", {"fluxbox"}},
    {"icewm", {"icewm"}},
};

void XSession::start() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // pipe2 set close-on-exec on both ends; clearing it on the write end alone lets Xvfb inherit
  // that end and write its number to it through -displayfd.
  fcntl(fds[1], F_SETFD, 0);  // Xvfb inherits the write end only
  // The 5360x1440 screen spans the three monitors: 1920+2560+880 is 5360 wide, and 1440 is the
  // tallest height.
  xvfb_ = ChildProcess({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                        "5360x1440x24", "-noreset", "-nolisten", "tcp"});
  // Closing the parent's copy leaves Xvfb as the only writer, so read() reports end of file if
  // Xvfb dies before writing.
  close(fds[1]);
  std::string number;
  try {
    number = readDisplayNumber(fds[0]);
  } catch (...) {
    close(fds[0]);
    throw;
  }
  close(fds[0]);
  displayName_ = ":" + number;
  // Processes started afterwards, such as xrandr, xdotool and the window manager, inherit DISPLAY
  // and use this server.
  setenv("DISPLAY", displayName_.c_str(), 1);

  // Windows of other processes come and go while the harness reads them; Xlib's default handler
  // would end the test program on the first BadWindow. Errors on the harness's reads just mean
  // "not there (any more)".
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  display_ = XOpenDisplay(displayName_.c_str());
  if (!display_) throw std::runtime_error("cannot connect to " + displayName_);

  // Monitors first: openbox reads them when it starts.
  defineMonitors();
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display_, DefaultRootWindow(display_), True, &count);
  if (monitors) XRRFreeMonitors(monitors);
  // The count from XRRGetMonitors is kept after the list is freed; anything but three means the
  // --setmonitor calls did not take.
  if (count != 3)
    throw std::runtime_error("expected 3 RandR monitors, got " + std::to_string(count));

  startWindowManager();
}

void XSession::startWindowManager() {
  const char* chosen = std::getenv("VORNHALL_TEST_WINDOW_MANAGER");
  // An empty variable counts as unset.
  windowManager_ = chosen && *chosen ? chosen : "openbox";
  auto spec = std::find_if(kWindowManagers.begin(), kWindowManagers.end(),
                           [&](const auto& s) { return windowManager_ == s.name; });
  if (spec == kWindowManagers.end())
    throw std::runtime_error("unknown window manager " + windowManager_);
  char folder[] = "/tmp/vornhall-wm-XXXXXX";
  // mkdtemp fills in the XXXXXX in place, which is why the template is a writable array.
  if (!mkdtemp(folder)) throw std::runtime_error("cannot make a settings folder");
  settingsFolder_ = folder;
  std::vector<std::string> argv{
      "env", "HOME=" + settingsFolder_, "XDG_CONFIG_HOME=" + settingsFolder_ + "/config",
      "XDG_CACHE_HOME=" + settingsFolder_ + "/cache", "XDG_DATA_HOME=" + settingsFolder_ + "/data"};
  argv.insert(argv.end(), spec->command.begin(), spec->command.end());
  try {
    windowManagerProcess_ = ChildProcess(argv);
  } catch (const std::exception& e) {
    throw std::runtime_error(windowManager_ + " could not be started: " + e.what());
  }
  bool announced = waitUntil(
      [&] {
        // The wait ends early when the manager exits, so a crash is reported at once rather than
        // after 30 seconds; otherwise it ends when the root carries _NET_SUPPORTING_WM_CHECK.
        return !windowManagerProcess_.running() ||
               !cardinalList(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK",
                             XA_WINDOW)
                    .empty();
      },
      kWindowManagerStartLimit);
  // running() is asked first so an exit is reported as such even when the check window was seen;
  // that call also reaps the exited manager.
  if (!windowManagerProcess_.running())
    throw std::runtime_error(windowManager_ + " exited while starting (is it installed?)");
  if (!announced)
    throw std::runtime_error(windowManager_ + " did not announce itself within " +
                             std::to_string(kWindowManagerStartLimit.count()) + " s");
  // The check window comes before the window manager manages windows; a probe window that shows
  // up in its client list proves it does.
  if (!probeWindowIsManaged())
    throw std::runtime_error(windowManager_ + " does not manage windows");
}

bool XSession::probeWindowIsManaged() {
  Window root = DefaultRootWindow(display_);
  Window probe = XCreateSimpleWindow(display_, root, 0, 0, 50, 50, 0, 0, 0);
  auto listed = [&] {
    for (auto w : cardinalList(display_, root, "_NET_CLIENT_LIST", XA_WINDOW))
      if (w == probe) return true;
    return false;
  };
  // A window mapped while openbox is still starting can be lost; map again until it is taken.
  bool managed = false;
  // Unmapping before each map gives the manager a fresh map request on every try; ten tries of up
  // to one second each bound the wait.
  for (int attempt = 0; attempt < 10 && !managed; ++attempt) {
    XUnmapWindow(display_, probe);
    XMapWindow(display_, probe);
    XFlush(display_);
    managed = waitUntil(listed, std::chrono::milliseconds(1000));
  }
  XDestroyWindow(display_, probe);
  XSync(display_, False);
  // Waiting for an empty client list lets each test begin with no managed windows; the wait's
  // result is ignored, so a list that does not empty costs ten seconds but does not fail start().
  waitUntil([&] { return cardinalList(display_, root, "_NET_CLIENT_LIST", XA_WINDOW).empty(); },
            kStartLimit);
  return managed;
}

void XSession::stop() {
  // Each step tolerates a part that never started (a null connection, a ChildProcess with pid 0,
  // an empty folder name), so the failure path in x11_main can call this after a partial start;
  // the connection closes and the window manager stops before Xvfb does.
  if (display_) XCloseDisplay(display_);
  display_ = nullptr;
  windowManagerProcess_.stop();
  xvfb_.stop();
  unsetenv("DISPLAY");
  if (!settingsFolder_.empty()) std::filesystem::remove_all(settingsFolder_);
  settingsFolder_.clear();
}

XSession& session() {
  static XSession instance;
  return instance;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    // The condition is tested before the deadline, so it runs at least once even with a limit of
    // zero, and once more after the last sleep even if the deadline has passed.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::vector<Window> clientWindows() {
  Display* d = session().display();
  auto ids = cardinalList(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW);
  return {ids.begin(), ids.end()};
}

Window waitForClient(pid_t pid, std::chrono::milliseconds limit) {
  Display* d = session().display();
  Window found = 0;
  waitUntil(
      [&] {
        for (Window w : clientWindows()) {
          auto pids = cardinalList(d, w, "_NET_WM_PID", XA_CARDINAL);
          // Only the first _NET_WM_PID item is compared; windows without the property are skipped.
          if (!pids.empty() && static_cast<pid_t>(pids[0]) == pid) {
            found = w;
            return true;
          }
        }
        return false;
      },
      limit);
  // found stays 0 when the limit runs out, since waitUntil's result is not checked.
  return found;
}

std::string xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto result = runCommand(argv);
  // ADD_FAILURE marks the test failed but lets it go on, and the output is returned either way.
  if (result.exitCode != 0) ADD_FAILURE() << "xdotool exited with " << result.exitCode;
  return result.output;
}

void xrandr(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{"xrandr"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto result = runCommand(argv);
  if (result.exitCode != 0) ADD_FAILURE() << "xrandr exited with " << result.exitCode;
}

void setScreenOutputMode(int width, int height) {
  // For 1920x1080 the mode is "vh-1920x1080" with clock 100, horizontal timings 1920 1928 1936
  // 1944 and vertical 1080 1081 1082 1083.
  const std::string name = "vh-" + std::to_string(width) + "x" + std::to_string(height);
  // Timings Xvfb never uses; a mode made by an earlier call is there already.
  runCommand({"xrandr", "--newmode", name, "100", std::to_string(width), std::to_string(width + 8),
              std::to_string(width + 16), std::to_string(width + 24), std::to_string(height),
              std::to_string(height + 1), std::to_string(height + 2), std::to_string(height + 3)});
  // --newmode and --addmode go through runCommand rather than xrandr(), so their failure when the
  // mode already exists is not reported; only the switch to the mode is checked.
  runCommand({"xrandr", "--addmode", "screen", name});
  xrandr({"--output", "screen", "--mode", name});
}

const char* testWindowProgram() {
  // The program path comes from the VORNHALL_TEST_WINDOW macro.
  return VORNHALL_TEST_WINDOW;
}

// The process starts in the member initializer, before title_ and hasPid_ are set, following their
// order of declaration; --map-delay-ms is never passed, so the window maps at once.
TestWindow::TestWindow(const TestWindowOptions& o)
    : process_({testWindowProgram(), "--title", o.title, "--x", std::to_string(o.x), "--y",
                std::to_string(o.y), "--width", std::to_string(o.width), "--height",
                std::to_string(o.height), "--type", o.type, "--pid", o.pid ? "yes" : "no"}),
      title_(o.title),
      hasPid_(o.pid) {}

Window TestWindow::window() {
  // A found window is cached; while none has been found, every call searches again.
  if (window_) return window_;
  if (hasPid_) return window_ = waitForClient(process_.pid());
  Display* d = session().display();
  waitUntil([&] {
    for (Window w : clientWindows()) {
      char* name = nullptr;
      // Without a pid the window is matched by WM_NAME; if several clients share the title, the
      // last one in the list wins.
      bool same = XFetchName(d, w, &name) && name && title_ == name;
      if (name) XFree(name);
      if (same) window_ = w;
    }
    return window_ != 0;
  });
  return window_;
}

Geometry frameGeometry(Window client) {
  Display* d = session().display();
  Window current = client, root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // Climbs from the client to the child of the root, the manager's frame; XQueryTree fails for a
  // vanished window, and the loop then stops at the last window reached.
  while (XQueryTree(d, current, &root, &parent, &children, &count)) {
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    current = parent;
  }
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(d, current, &root, &x, &y, &width, &height, &border, &depth);
  // XGetGeometry's size excludes the border, so it is added on both sides: a 400x300 frame with a
  // 1-pixel border gives 402x302; x and y are relative to the parent, the root once the climb has
  // reached the top.
  return {x, y, static_cast<int>(width + 2 * border), static_cast<int>(height + 2 * border)};
}

Geometry outerFrame(Window client, Display* display) {
  Display* d = display ? display : session().display();
  Window root = 0, child = 0;
  int x = 0, y = 0, rootX = 0, rootY = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(d, client, &root, &x, &y, &width, &height, &border, &depth);
  // XTranslateCoordinates gives the client's inside origin in root coordinates even when the
  // client is nested inside a frame.
  XTranslateCoordinates(d, client, root, 0, 0, &rootX, &rootY, &child);
  auto e = cardinalList(d, client, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  e.resize(4, 0);  // left, right, top, bottom; no frame when the property is missing
  int left = static_cast<int>(e[0]), right = static_cast<int>(e[1]), top = static_cast<int>(e[2]),
      bottom = static_cast<int>(e[3]);
  // Example: a 400x300 client with no border at root 110,130 and extents 5, 5, 25, 5 gives
  // 410x330+105+105.
  return {rootX - static_cast<int>(border) - left, rootY - static_cast<int>(border) - top,
          static_cast<int>(width + 2 * border) + left + right,
          static_cast<int>(height + 2 * border) + top + bottom};
}

namespace {

// The EWMH request to add one or two states to a client, sent to the root as a pager would.
void addWmStates(Window client, const char* first, const char* second) {
  Display* d = session().display();
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = client;
  e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = 1;  // add
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, first, False));
  e.xclient.data.l[2] = second ? static_cast<long>(XInternAtom(d, second, False)) : 0;
  // Source indication 2 marks the request as coming from a pager or the user, as EWMH defines it.
  e.xclient.data.l[3] = 2;
  // The SubstructureRedirect mask routes the event to the window manager, which selects that mask
  // on the root.
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
}

}  // namespace

void maximize(Window client) {
  addWmStates(client, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
}

void addWmState(Window client, const char* state) {
  addWmStates(client, state, nullptr);
}

bool hasWmState(Window client, const char* state) {
  Display* d = session().display();
  auto states = cardinalList(d, client, "_NET_WM_STATE", XA_ATOM);
  Atom wanted = XInternAtom(d, state, False);
  for (auto s : states)
    if (s == wanted) return true;
  return false;
}

std::optional<unsigned long> wmDesktop(Window client) {
  auto desktop = cardinalList(session().display(), client, "_NET_WM_DESKTOP", XA_CARDINAL);
  // Only the first value counts; an empty list means the window manager keeps no desktop for the
  // window.
  if (desktop.empty()) return std::nullopt;
  return desktop[0];
}

bool isIconic(Window client) {
  Display* d = session().display();
  // WM_STATE's property type is the WM_STATE atom itself; its first item is the state compared
  // with IconicState.
  auto state = cardinalList(d, client, "WM_STATE", XInternAtom(d, "WM_STATE", False));
  return !state.empty() && state[0] == IconicState;
}

bool haveVirtualDesktops(unsigned long count) {
  Display* d = session().display();
  Window root = DefaultRootWindow(d);
  auto desktops = [&] {
    auto number = cardinalList(d, root, "_NET_NUMBER_OF_DESKTOPS", XA_CARDINAL);
    return number.empty() ? 0UL : number[0];
  };
  // With enough desktops already, no request is sent, so a larger count is never reduced.
  if (desktops() >= count) return true;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = root;
  e.xclient.message_type = XInternAtom(d, "_NET_NUMBER_OF_DESKTOPS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(count);
  XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
  // Waits the default five seconds for the manager to raise the count.
  return waitUntil([&] { return desktops() >= count; });
}

void announceOnly(const std::vector<std::string>& hints) {
  Display* d = session().display();
  std::vector<long> atoms;
  // Atoms are stored as longs because Xlib takes format-32 property data as an array of long.
  for (const auto& hint : hints)
    atoms.push_back(static_cast<long>(XInternAtom(d, hint.c_str(), False)));
  XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
  // XSync waits until the server has applied the change, so the property is replaced when this
  // returns.
  XSync(d, False);
}

ChildProcess startXterm(const std::string& title, const std::string& geometry) {
  // The title goes to -T and the geometry, in characters, to -geometry; the window is not waited
  // for.
  return ChildProcess({"xterm", "-T", title, "-geometry", geometry});
}

}  // namespace vh::x11test
