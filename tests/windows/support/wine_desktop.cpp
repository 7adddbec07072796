/*
 * Implements the helpers declared in wine_desktop.h. Paths are found from the running test
 * executable, waits poll a condition every 20 ms until a deadline, windows are looked up through
 * the desktop layer, and a window's restore rectangle is read and converted to screen coordinates.
 * TestWindow starts the test-window program as a separate process, passing its geometry as
 * arguments, waits for that process's window, and terminates the process when the object is
 * destroyed. uniqueName mixes the test process id with a counter, so names differ between tests
 * and between test processes.
 */
#include "tests/windows/support/wine_desktop.h"

#include <thread>

#include <fmt/format.h>

#include "os/desktop.h"
#include "os/windows/desktop.h"
#include "os/windows/processes.h"
#include "os/windows/wide_text.h"
#include "os/windows/win32.h"
#include "os/windows/window_handles.h"

namespace vh::windowstest {

bool underWine() {
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// Cuts the module path at its last backslash or slash, so C:\t\tests.exe gives C:\t. A path with
// no separator makes find_last_of return npos, and substr then keeps the whole path.
std::string testFolder() {
  wchar_t buffer[MAX_PATH];
  DWORD length = ::GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  std::wstring path(buffer, length);
  return os::toUtf8(path.substr(0, path.find_last_of(L"\\/")));
}

std::string testWindowProgram() {
  return testFolder() + "\\vornhall-test-window.exe";
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    // Once past the deadline the condition gets one last call, and its answer becomes the result.
    // With the default 10 s limit and 20 ms sleeps, that is roughly 500 polls before giving up.
    if (std::chrono::steady_clock::now() > deadline) return condition();
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// Polls findWindowHandle with an empty title argument and keeps the latest answer, so the result
// is 0 when the limit passes without a window.
os::WindowHandle waitForWindowOf(os::ProcessId pid, std::chrono::milliseconds limit) {
  os::WindowsDesktop desktop;
  os::WindowHandle found = 0;
  waitUntil(
      [&] {
        found = os::findWindowHandle(desktop, pid, "");
        return found != 0;
      },
      limit);
  return found;
}

bool processRunning(os::ProcessId pid) {
  // Opens the process for SYNCHRONIZE only. A pid that cannot be opened, because it has ended or
  // access is refused, counts as not running.
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!process) return false;
  // A zero wait returns WAIT_TIMEOUT only while the process object is unsignalled, that is, still
  // running.
  bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
}

os::Rect normalRectangle(os::WindowHandle window) {
  HWND hwnd = os::win::toHwnd(window);
  WINDOWPLACEMENT placement{.length = sizeof(WINDOWPLACEMENT)};
  // If the placement cannot be read, for example because the window is gone, the result is an
  // all-zero rectangle.
  if (!::GetWindowPlacement(hwnd, &placement)) return {};
  const RECT& r = placement.rcNormalPosition;
  os::Rect normal{r.left, r.top, r.right, r.bottom};
  // A window that is not a tool window gets it in workspace coordinates: from its monitor's work
  // area, which starts beside a taskbar on the left or at the top.
  if (::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return normal;
  MONITORINFO monitor{.cbSize = sizeof(MONITORINFO)};
  if (!::GetMonitorInfoW(::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &monitor)) return normal;
  // Shifts by the gap between the work area and the monitor's edge. With a 40-pixel taskbar on the
  // left, dx is 40, so a normal left of 100 becomes 140 in screen coordinates.
  int32_t dx = monitor.rcWork.left - monitor.rcMonitor.left;
  int32_t dy = monitor.rcWork.top - monitor.rcMonitor.top;
  return {normal.Left + dx, normal.Top + dy, normal.Right + dx, normal.Bottom + dy};
}

TestWindow::TestWindow(const WindowOptions& o) {
  os::StartOptions start;
  start.program = o.program.empty() ? testWindowProgram() : o.program;
  start.arguments = {"--title",  o.title,
                     "--x",      std::to_string(o.x),
                     "--y",      std::to_string(o.y),
                     "--width",  std::to_string(o.width),
                     "--height", std::to_string(o.height)};
  if (o.minimised) start.arguments.push_back("--minimised");
  if (o.ignoreClose) start.arguments.push_back("--ignore-close");
  if (!o.workingDirectory.empty()) start.workingDirectory = o.workingDirectory;
  os::WindowsProcesses processes;
  auto started = processes.start(start);
  // On a failed start, process_ stays empty and window_ stays 0, so pid() answers 0. process()
  // dereferences process_ and needs a started process.
  if (!started) return;
  process_ = std::move(*started);
  // A minimised window is found too: a placement brings it before the user.
  window_ = waitForWindowOf(process_->pid());
}

TestWindow::~TestWindow() {
  // Only a process that was actually started is terminated; the result of terminate is discarded.
  if (process_) (void)process_->terminate();
}

std::string uniqueName(const std::string& prefix) {
  static int counter = 0;
  // The counter is shared by every caller in this process. The third call with prefix "cfg" in
  // process 4120 gives "cfg-4120-3".
  return fmt::format("{}-{}-{}", prefix, ::GetCurrentProcessId(), ++counter);
}

}  // namespace vh::windowstest
