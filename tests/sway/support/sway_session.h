#pragma once
// The private test compositor of the sway layer.
//
// How to use it: put a test file in tests/sway/<area>/ and add the area to
// tests/sway/CMakeLists.txt. The program's main() (sway_main.cpp) starts, once per test program,
// a headless sway with three outputs and no Xwayland, in a runtime folder of its own, and points
// SWAYSOCK, WAYLAND_DISPLAY and XDG_RUNTIME_DIR at it for the process and its children (so every
// program a test starts is a native Wayland client of it). sway refuses to run as root: run as
// root, the layer starts it as the unprivileged uid 65534, and root still reaches its sockets.
// ctest runs each test in its own process, so every test starts on a fresh compositor.
//
// Outputs (layout coordinates; sway has no primary, so the program numbers them by left edge):
//   HEADLESS-1 1920x1080+0+0 (monitor 1), HEADLESS-2 1280x1024+1920+0 (2),
//   HEADLESS-3 1024x768+3200+0 (3).
// Workspaces 1 and 2 belong to HEADLESS-1, 8 to HEADLESS-2, 9 to HEADLESS-3.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/x11/support/child_process.h"

namespace vh::swaytest {

using x11test::ChildProcess;

struct OutputSpec {
  const char* name;
  int x, y, width, height;
};
inline constexpr OutputSpec outputs[] = {
    {"HEADLESS-1", 0, 0, 1920, 1080},
    {"HEADLESS-2", 1920, 0, 1280, 1024},
    {"HEADLESS-3", 3200, 0, 1024, 768},
};

class SwaySession {
 public:
  // Brings the compositor up; throws std::runtime_error with the reason when it cannot.
  void start();
  void stop();
  const std::string& socketPath() const { return socketPath_; }
  const std::string& runtimeDir() const { return runtimeDir_; }

 private:
  std::string runtimeDir_, socketPath_;
  ChildProcess sway_;
};

SwaySession& session();

// swaymsg, as an oracle independent of the program's own IPC client.
nlohmann::json swaymsg(const std::vector<std::string>& arguments);
// Runs a command list with swaymsg; true when every command succeeded.
bool swayCommand(const std::string& command);

// One window of the tree as swaymsg reads it.
struct TreeWindow {
  int64_t conId = 0;
  int pid = 0;
  std::string appId, title, workspace;
  int x = 0, y = 0, width = 0, height = 0;
  bool focused = false;
  bool sticky = false;
  bool operator==(const TreeWindow&) const = default;
};
std::vector<TreeWindow> treeWindows();
// The window of a process (or one whose title holds `title`), once it is there; conId 0 when it
// did not come within the limit.
TreeWindow waitForWindow(int pid, std::chrono::milliseconds limit = std::chrono::seconds(10));
TreeWindow waitForTitle(const std::string& title,
                        std::chrono::milliseconds limit = std::chrono::seconds(10));
TreeWindow windowOf(int64_t conId);

// One output as grim captures it (sway's screencopy), for checking where a window was drawn.
struct Screenshot {
  int width = 0, height = 0;
  std::string rgb;  // 3 bytes a pixel, rows top to bottom
  // The pixel at output-relative (x, y) as 0xRRGGBB; -1 outside the picture.
  int64_t pixel(int x, int y) const;
};
Screenshot screenshot(const std::string& output);
// The GTK test window's background colour, and sway's where no window is drawn.
inline constexpr int64_t windowColour = 0xf6f5f4, emptyOutputColour = 0x3f3f3f;

// The small GTK test window (GDK_BACKEND=wayland), titled as asked.
std::string testWindowProgram();
ChildProcess startTestWindow(const std::string& title);
ChildProcess startFoot(const std::string& title);

bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

}  // namespace vh::swaytest
