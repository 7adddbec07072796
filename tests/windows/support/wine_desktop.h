#pragma once
// Helpers for the Windows tests on the real (Wine) desktop: test windows started as real
// processes, waiting for windows and conditions, and telling Wine from Windows.

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "os/processes.h"
#include "os/types.h"

namespace vh::os {

// How a failed expectation shows a rectangle, instead of its bytes.
inline void PrintTo(const Rect& r, std::ostream* out) {
  *out << "(" << r.Left << ", " << r.Top << ")-(" << r.Right << ", " << r.Bottom << ")";
}

}  // namespace vh::os

namespace vh::windowstest {

using namespace std::chrono_literals;

// True under Wine. Tests assert what Windows does and skip only the assertions where Wine is
// known to differ, saying why.
bool underWine();

// The test-window program beside the test program.
std::string testWindowProgram();
// The folder of the test program.
std::string testFolder();

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s);

// The first visible top-level window with a title that the process owns, or 0.
os::WindowHandle waitForWindowOf(os::ProcessId pid, std::chrono::milliseconds limit = 10s);

bool processRunning(os::ProcessId pid);

// The rectangle a minimised or maximised window returns to (GetWindowPlacement's normal
// position), in screen coordinates.
os::Rect normalRectangle(os::WindowHandle window);

struct WindowOptions {
  std::string title = "test window";
  int x = 100, y = 100, width = 400, height = 300;
  bool minimised = false;
  bool ignoreClose = false;
  // Another copy of the program to run (a different image name).
  std::string program = {};
  // The folder it starts in; empty: this program's.
  std::string workingDirectory = {};
};

// A test window in a process of its own, ended with the object.
class TestWindow {
 public:
  explicit TestWindow(const WindowOptions& options);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  os::WindowHandle window() const { return window_; }
  os::ProcessId pid() const { return process_ ? process_->pid() : 0; }
  os::ProcessHandle& process() { return *process_; }

 private:
  std::unique_ptr<os::ProcessHandle> process_;
  os::WindowHandle window_ = 0;
};

// A unique name for files, folders and registry keys of one test.
std::string uniqueName(const std::string& prefix);

}  // namespace vh::windowstest
