// Top-level windows: listing front to back with titles, owners, states and visible frames, and
// placement by the visible frame.

#include "os/windows/desktop.h"

#include <dwmapi.h>

#include <optional>

#include "os/windows/owned_handle.h"
#include "os/windows/process_launch.h"
#include "os/windows/system_error.h"
#include "os/windows/wide_text.h"
#include "os/windows/window_facts.h"
#include "os/windows/window_handles.h"
#include "os/windows/window_requests.h"

namespace vh::os {

using win::fromHwnd;
using win::toHwnd;

namespace {

// 512 units with room for the terminating NUL: at most 511 units of title.
constexpr int titleBufferUnits = 512;
constexpr int pathBufferUnits = 1024;

BOOL CALLBACK collectWindow(HWND window, LPARAM context) {
  reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
  return TRUE;
}

// Every top-level window, front to back. The windows are only collected during the
// enumeration, so a failure's last-error code is the enumeration's own.
Result<std::vector<HWND>> topLevelWindows() {
  std::vector<HWND> windows;
  auto [ok, code] = win::callWithLastError(
      [&] { return ::EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&windows)); });
  if (ok || code == 0) return windows;
  return std::unexpected(Error::wrap("error calling EnumWindows", win::windowsError(code)));
}

// The title, empty for a window without one or one that cannot be read.
std::string titleOf(HWND window) {
  wchar_t buffer[titleBufferUnits];
  int length = ::GetWindowTextW(window, buffer, titleBufferUnits);
  if (length <= 0) return {};
  return toUtf8(std::wstring_view(buffer, static_cast<size_t>(length)));
}

// Why DWM keeps the window from the screen (another virtual desktop, a suspended store-app
// frame), 0 when it does not or cannot tell (Wine).
DWORD cloakReasons(HWND window) {
  DWORD reasons = 0;
  if (FAILED(::DwmGetWindowAttribute(window, DWMWA_CLOAKED, &reasons, sizeof reasons))) return 0;
  return reasons;
}

WindowState stateOf(HWND window) {
  bool visible = ::IsWindowVisible(window);
  return win::windowStateFrom(visible, visible ? cloakReasons(window) : 0, ::IsIconic(window));
}

Rect rectOf(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

// The frame the user sees (the extended frame bounds), or nothing where DWM cannot tell (Wine
// may not answer): the window rectangle is then all there is.
std::optional<Rect> visibleFrame(HWND window) {
  RECT r{};
  if (FAILED(::DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof r)))
    return std::nullopt;
  return rectOf(r);
}

// The visible frame, else the window rectangle; the failure of GetWindowRect's last-error code.
Result<Rect> frameOf(HWND window) {
  if (auto frame = visibleFrame(window)) return *frame;
  RECT r{};
  auto [ok, code] = win::callWithLastError([&] { return ::GetWindowRect(window, &r); });
  if (!ok) return std::unexpected(win::codeOr(code, "GetWindowRect returned false"));
  return rectOf(r);
}

// Where a minimised or maximised window goes back to, in screen coordinates. The placement's
// rectangle is in workspace coordinates (the monitor's work area, without the taskbar), and
// includes the invisible resize borders, which a restored window takes back.
Rect normalPlace(HWND window) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!::GetWindowPlacement(window, &placement)) return {};
  RECT r = placement.rcNormalPosition;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (::GetMonitorInfoW(::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &monitor) &&
      !(::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
    ::OffsetRect(&r, monitor.rcWork.left - monitor.rcMonitor.left,
                 monitor.rcWork.top - monitor.rcMonitor.top);
  return rectOf(r);
}

// What a layout capture reads besides: maximised, kept above (topmost), and the normal place
// of a window that is not in it.
void addArrangement(HWND window, ListedWindow& facts) {
  facts.maximised = ::IsZoomed(window);
  facts.keptAbove = (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  if (facts.maximised || facts.state == WindowState::minimised) facts.normal = normalPlace(window);
}

ListedWindow listed(HWND window, WindowState state, WindowListing listing) {
  ListedWindow facts{.handle = fromHwnd(window)};
  if (state != WindowState::hiddenBySystem) facts.title = titleOf(window);
  DWORD pid = 0;
  if (::GetWindowThreadProcessId(window, &pid)) facts.pid = pid;
  if (listing == WindowListing::placeable) return facts;
  facts.state = state;
  facts.outer = frameOf(window).value_or(Rect{});
  addArrangement(window, facts);
  return facts;
}

}  // namespace

Result<std::vector<ListedWindow>> WindowsDesktop::listWindows(WindowListing listing) {
  auto windows = topLevelWindows();
  if (!windows) return std::unexpected(windows.error());
  std::vector<ListedWindow> result;
  result.reserve(windows->size());
  for (HWND window : *windows) {
    WindowState state = stateOf(window);
    // A placement brings shown and minimised windows before the user, not hidden ones.
    if (listing == WindowListing::placeable && state == WindowState::hiddenBySystem) continue;
    result.push_back(listed(window, state, listing));
  }
  return result;
}

ProcessId WindowsDesktop::windowOwner(WindowHandle window) {
  DWORD pid = 0;
  if (!::GetWindowThreadProcessId(toHwnd(window), &pid)) return 0;
  return pid;
}

Result<Rect> WindowsDesktop::outerRectangle(WindowHandle window) {
  return frameOf(toHwnd(window));
}

Result<void> WindowsDesktop::place(WindowHandle window, const Rect& outer) {
  HWND hwnd = toHwnd(window);
  // The invisible borders the window has now; a window whose rectangle cannot be read is left
  // to SetWindowPos to report.
  Rect target = outer;
  RECT windowRect{};
  if (auto frame = visibleFrame(hwnd); frame && ::GetWindowRect(hwnd, &windowRect))
    target = win::windowRectForFrame(outer, rectOf(windowRect), *frame);
  // A window that answers is placed before this returns, so a read right after sees it.
  return win::setWindowPosition(hwnd, nullptr, target, SWP_NOZORDER | SWP_SHOWWINDOW);
}

void WindowsDesktop::restore(WindowHandle window) {
  HWND hwnd = toHwnd(window);
  // ShowWindow waits for the window's program; a hung one gets the request posted instead.
  if (::IsHungAppWindow(hwnd)) {
    ::ShowWindowAsync(hwnd, SW_RESTORE);
    return;
  }
  ::ShowWindow(hwnd, SW_RESTORE);
  // A window minimised from maximised comes back maximised; the second restore makes it normal,
  // so the placement after it holds.
  if (::IsZoomed(hwnd)) ::ShowWindow(hwnd, SW_RESTORE);
}

Result<std::string> WindowsDesktop::executablePath(ProcessId pid) {
  win::OwnedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return std::unexpected(win::windowsError(::GetLastError()));
  wchar_t buffer[pathBufferUnits];
  DWORD size = pathBufferUnits;
  auto [ok, code] = win::callWithLastError(
      [&] { return ::QueryFullProcessImageNameW(process.get(), 0, buffer, &size); });
  if (!ok) return std::unexpected(win::codeOr(code, "QueryFullProcessImageNameW returned false"));
  return toUtf8(std::wstring_view(buffer, size));
}

Result<ProcessLaunch> WindowsDesktop::processLaunch(ProcessId pid) {
  return win::readProcessLaunch(pid);
}

WindowHandle WindowsDesktop::foregroundWindow() {
  return fromHwnd(::GetForegroundWindow());
}

}  // namespace vh::os
