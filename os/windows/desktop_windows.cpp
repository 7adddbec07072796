// Top-level windows: enumeration front to back, titles, owners, rectangles and placement.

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

struct Enumeration {
  const std::function<bool(WindowHandle)>* visit;
  bool stopped = false;
};

BOOL CALLBACK visitWindow(HWND window, LPARAM context) {
  auto& enumeration = *reinterpret_cast<Enumeration*>(context);
  if ((*enumeration.visit)(fromHwnd(window))) return TRUE;
  enumeration.stopped = true;
  return FALSE;
}

}  // namespace

Result<void> WindowsDesktop::EnumWindows(const std::function<bool(WindowHandle)>& visit) {
  Enumeration enumeration{&visit};
  auto [ok, code] = win::callWithLastError(
      [&] { return ::EnumWindows(visitWindow, reinterpret_cast<LPARAM>(&enumeration)); });
  // A visitor that stops early makes the call return false; its own calls may have left any
  // last-error code behind, so only an enumeration that was not stopped can have failed.
  if (ok || enumeration.stopped || code == 0) return {};
  return std::unexpected(Error::wrap("error calling EnumWindows", win::windowsError(code)));
}

bool WindowsDesktop::IsWindowVisible(WindowHandle window) {
  return ::IsWindowVisible(toHwnd(window));
}

Result<std::string> WindowsDesktop::GetWindowText(WindowHandle window) {
  wchar_t buffer[titleBufferUnits];
  auto [length, code] = win::callWithLastError(
      [&] { return ::GetWindowTextW(toHwnd(window), buffer, titleBufferUnits); });
  if (length > 0) return toUtf8(std::wstring_view(buffer, static_cast<size_t>(length)));
  if (code == 0) return std::string();
  return std::unexpected(Error::wrap("error calling GetWindowTextW", win::windowsError(code)));
}

ProcessId WindowsDesktop::GetWindowThreadProcessId(WindowHandle window) {
  DWORD pid = 0;
  if (!::GetWindowThreadProcessId(toHwnd(window), &pid)) return 0;
  return pid;
}

Result<Rect> WindowsDesktop::GetWindowRect(WindowHandle window) {
  RECT r{};
  auto [ok, code] = win::callWithLastError([&] { return ::GetWindowRect(toHwnd(window), &r); });
  if (!ok) return std::unexpected(win::codeOr(code, "GetWindowRect returned false"));
  return Rect{r.left, r.top, r.right, r.bottom};
}

Result<void> WindowsDesktop::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x,
                                          int32_t y, int32_t width, int32_t height,
                                          uint32_t flags) {
  auto [ok, code] = win::callWithLastError([&] {
    return ::SetWindowPos(toHwnd(window), toHwnd(insertAfter), x, y, width, height, flags);
  });
  if (!ok) return std::unexpected(win::codeOr(code, "SetWindowPos returned false"));
  return {};
}

void WindowsDesktop::ShowWindow(WindowHandle window, int command) {
  ::ShowWindow(toHwnd(window), command);
}

Result<std::string> WindowsDesktop::GetProcessExecutablePath(ProcessId pid) {
  win::OwnedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return std::unexpected(win::windowsError(::GetLastError()));
  wchar_t buffer[pathBufferUnits];
  DWORD size = pathBufferUnits;
  auto [ok, code] = win::callWithLastError(
      [&] { return ::QueryFullProcessImageNameW(process.get(), 0, buffer, &size); });
  if (!ok) return std::unexpected(win::codeOr(code, "QueryFullProcessImageNameW returned false"));
  return toUtf8(std::wstring_view(buffer, size));
}

WindowHandle WindowsDesktop::GetForegroundWindow() {
  return fromHwnd(::GetForegroundWindow());
}

}  // namespace vh::os
