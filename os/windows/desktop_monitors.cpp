// Monitors and the display mode.

#include "os/windows/desktop.h"
#include "os/windows/system_error.h"
#include "os/windows/win32.h"

namespace vh::os {
namespace {

BOOL CALLBACK collectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM context) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // A monitor whose information cannot be read is left out; the rest are still listed.
  if (::GetMonitorInfoW(monitor, &info)) {
    const RECT& r = info.rcMonitor;
    reinterpret_cast<std::vector<RawMonitor>*>(context)->push_back(
        RawMonitor{r.left, r.top, r.right - r.left, r.bottom - r.top,
                   (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}

}  // namespace

Result<std::vector<RawMonitor>> WindowsDesktop::monitors() {
  std::vector<RawMonitor> monitors;
  auto [ok, code] = win::callWithLastError([&] {
    return ::EnumDisplayMonitors(nullptr, nullptr, collectMonitor,
                                 reinterpret_cast<LPARAM>(&monitors));
  });
  if (!ok && code != 0)
    return std::unexpected(Error::wrap("failed to enumerate monitors", win::windowsError(code)));
  return monitors;
}

Result<void> WindowsDesktop::restoreDisplaySettings() {
  // No mode: every display goes back to the mode stored in the registry.
  auto [result, code] = win::callWithLastError(
      [] { return ::ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr); });
  if (result == DISP_CHANGE_SUCCESSFUL) return {};
  std::string context = fmt::format("failed to restore display settings (code {})", result);
  return std::unexpected(win::callError(context, code, context));
}

}  // namespace vh::os
