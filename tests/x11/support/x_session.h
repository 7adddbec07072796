#pragma once
// The private test desktop of the x11 layer.
//
// How to use it: put a test file in tests/x11/<area>/ and add the area to tests/x11/CMakeLists.txt
// (`vornhall_x11_tests(<area> <libraries>)`). The program's main() (x11_main.cpp) brings up, once
// per test program, an Xvfb on a free display (-displayfd; never :0), three RandR monitors and
// a window manager (openbox, or the one $VORNHALL_TEST_WINDOW_MANAGER names: see
// kWindowManagers), points DISPLAY at it for the process and its children, and tears it all
// down at exit. ctest runs each test in its own process, so every test starts on a fresh desktop.
//
//   using namespace vh::x11test;
//   TestWindow w({.title = "alpha", .x = 100, .y = 200, .width = 400, .height = 300});
//   Window id = w.window();                 // the managed client window, waited for
//   ChildProcess term = startXterm("beta"); // a real xterm; waitForClient(term.pid()) finds it
//   xdotool({"windowactivate", "--sync", std::to_string(id)});
//   ASSERT_TRUE(waitUntil([&] { return ...; }));
//
// Monitors (virtual-screen coordinates; X has no negative ones, so "left of the primary" is x 0):
//   LEFT  1920x1080+0+0, MAIN (primary) 2560x1440+1920+0, RIGHT 880x1440+4480+0.
// In the program's numbering: MAIN is 1, LEFT 2, RIGHT 3.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "os/types.h"
#include "tests/x11/support/child_process.h"

// Xlib's own typedefs, repeated so that this header does not pull in Xlib's macros (None, Bool),
// which break GoogleTest. Test files include <gtest/gtest.h> before any X11 header.
typedef struct _XDisplay Display;
typedef unsigned long Window;

namespace vh::x11test {

struct MonitorSpec {
  const char* name;
  int x, y, width, height;
  bool primary;
};
inline constexpr MonitorSpec kMonitors[] = {
    {"LEFT", 0, 0, 1920, 1080, false},
    {"MAIN", 1920, 0, 2560, 1440, true},
    {"RIGHT", 4480, 0, 880, 1440, false},
};

// A window manager the desktop can run, started with its settings in a folder of its own so
// that none reads or writes the user's.
struct WindowManagerSpec {
  const char* name;
  std::vector<std::string> command;
};
extern const std::vector<WindowManagerSpec> kWindowManagers;

class XSession {
 public:
  // Brings the desktop up; throws std::runtime_error with the reason when it cannot.
  void start();
  void stop();

  const std::string& displayName() const { return displayName_; }
  // The running window manager's name, as kWindowManagers has it.
  const std::string& windowManager() const { return windowManager_; }
  // The test thread's own connection (tests run on the main thread).
  Display* display() const { return display_; }

 private:
  bool probeWindowIsManaged();
  void startWindowManager();

  ChildProcess xvfb_, windowManagerProcess_;
  std::string displayName_, windowManager_, settingsFolder_;
  Display* display_ = nullptr;
};

// The session of the running test program.
XSession& session();

// Polls `condition` every 10 ms until it holds or `limit` has passed.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

// The managed top-level client windows (_NET_CLIENT_LIST), in mapping order.
std::vector<Window> clientWindows();
// The first managed client window of the process, waited for; 0 when none appears in time.
Window waitForClient(pid_t pid, std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

// Runs xdotool with the arguments against the test display; returns its standard output.
// Fails the calling test (ADD_FAILURE) when it exits non-zero.
std::string xdotool(const std::vector<std::string>& arguments);

// Runs xrandr with the arguments against the test display; fails the calling test when it exits
// non-zero.
void xrandr(const std::vector<std::string>& arguments);
// Sets the screen's one output ("screen") to a mode of this size, made when missing: a change of
// output and CRTC, which Xvfb reports to RandR's listeners as a docking station's outputs do.
// (Defining or removing a monitor with --setmonitor and --delmonitor it does not report.) The
// screen takes the mode's size; the monitors defined at start keep their places.
void setScreenOutputMode(int width, int height);

// The program that opens one plain window (built from test_window.cpp).
struct TestWindowOptions {
  std::string title = "vornhall test window";
  int x = 100, y = 100, width = 400, height = 300;
  // _NET_WM_WINDOW_TYPE: "normal", "dock" or "desktop".
  std::string type = "normal";
  // Whether the window carries _NET_WM_PID (without it only the X server knows the owner).
  bool pid = true;
};
const char* testWindowProgram();

// A running test window; the process ends with the object.
class TestWindow {
 public:
  explicit TestWindow(const TestWindowOptions& options);
  pid_t pid() const { return process_.pid(); }
  // The client window; waits for the window manager to manage it (0 after 5 s without).
  // Windows without _NET_WM_PID are found by title.
  Window window();
  ChildProcess& process() { return process_; }

 private:
  ChildProcess process_;
  std::string title_;
  bool hasPid_;
  Window window_ = 0;
};

// Outer geometry of a managed window as the window manager has it: its frame, the child of the
// root that holds the client.
struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Geometry&) const = default;
};
// As X11 writes a geometry (WIDTHxHEIGHT+X+Y), in the messages of failed checks.
inline std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  return out << g.width << "x" << g.height << "+" << g.x << "+" << g.y;
}
Geometry frameGeometry(Window client);
// The same geometry as the desktop layer's rectangle (left, top, right, bottom).
inline os::Rect asRect(Geometry g) {
  return {g.x, g.y, g.x + g.width, g.y + g.height};
}
// The outer rectangle as the window manager declares it: the client's rectangle grown by
// _NET_FRAME_EXTENTS. Under window managers whose frame window carries invisible resize borders
// (metacity, mutter) it is smaller than the frame window.
// Read on `display` (another thread's connection), or on the test thread's when null.
Geometry outerFrame(Window client, Display* display = nullptr);

// Asks the window manager to maximise the window (both directions), as a user would.
void maximize(Window client);
// Asks the window manager to add one _NET_WM_STATE ("_NET_WM_STATE_ABOVE") to the window.
void addWmState(Window client, const char* state);
// Whether the window manager lists the state (such as "_NET_WM_STATE_HIDDEN") for the window.
bool hasWmState(Window client, const char* state);
// The window's virtual desktop as the window manager keeps it (_NET_WM_DESKTOP, counted from 0;
// 0xFFFFFFFF on every desktop); nothing when it keeps none.
std::optional<unsigned long> wmDesktop(Window client);
// Whether the window is minimised by ICCCM's WM_STATE (IconicState), which the window manager
// keeps.
bool isIconic(Window client);
// Has the window manager keep at least `count` virtual desktops, asking for more as a pager does
// (kwin_x11 starts with one); false when it does not follow.
bool haveVirtualDesktops(unsigned long count);
// Replaces the hints the window manager announces (_NET_SUPPORTED on the root window) with
// `hints`, as a window manager that offers only those would announce them.
void announceOnly(const std::vector<std::string>& hints);

// A real xterm with the title (its geometry in characters, e.g. "80x24+100+100").
ChildProcess startXterm(const std::string& title, const std::string& geometry = "80x24+100+100");

}  // namespace vh::x11test
