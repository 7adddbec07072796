// Top-level windows: listing front to back with titles, owners, states and rectangles, and
// placement.

#include "os/windows/desktop.h"
#include "os/windows/owned_handle.h"
#include "os/windows/system_error.h"
#include "os/windows/wide_text.h"
#include "os/windows/window_handles.h"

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

WindowState stateOf(HWND window) {
  if (!::IsWindowVisible(window)) return WindowState::hiddenBySystem;
  // A minimised window stays visible to IsWindowVisible, parked at (-32000, -32000).
  return ::IsIconic(window) ? WindowState::minimised : WindowState::shown;
}

Rect rectOf(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

ListedWindow listed(HWND window, WindowState state, WindowListing listing) {
  ListedWindow facts{.handle = fromHwnd(window)};
  if (state != WindowState::hiddenBySystem) facts.title = titleOf(window);
  DWORD pid = 0;
  if (::GetWindowThreadProcessId(window, &pid)) facts.pid = pid;
  if (listing == WindowListing::placeable) return facts;
  facts.state = state;
  RECT r{};
  if (::GetWindowRect(window, &r)) facts.outer = rectOf(r);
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
  RECT r{};
  auto [ok, code] = win::callWithLastError([&] { return ::GetWindowRect(toHwnd(window), &r); });
  if (!ok) return std::unexpected(win::codeOr(code, "GetWindowRect returned false"));
  return rectOf(r);
}

Result<void> WindowsDesktop::place(WindowHandle window, const Rect& outer) {
  auto [ok, code] = win::callWithLastError([&] {
    return ::SetWindowPos(toHwnd(window), nullptr, outer.Left, outer.Top, outer.width(),
                          outer.height(), SWP_NOZORDER | SWP_SHOWWINDOW);
  });
  if (!ok) return std::unexpected(win::codeOr(code, "SetWindowPos returned false"));
  return {};
}

void WindowsDesktop::restore(WindowHandle window) {
  ::ShowWindow(toHwnd(window), SW_RESTORE);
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

WindowHandle WindowsDesktop::foregroundWindow() {
  return fromHwnd(::GetForegroundWindow());
}

}  // namespace vh::os
