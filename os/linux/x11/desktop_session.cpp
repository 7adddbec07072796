// The rest of the desktop: processes, foreground, monitors, virtual desktops, the display
// services that have nothing to do on X11, and turning on what the session's compositor lacks.

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "os/linux/procfs/executable_path.h"
#include "os/linux/procfs/process_launch.h"
#include "os/linux/x11/desktop.h"
#include "os/linux/x11/x_connection.h"

namespace vh::os {

using namespace x11;

Result<std::string> LinuxDesktop::executablePath(ProcessId pid) {
  return processExecutablePath(pid);
}

Result<ProcessLaunch> LinuxDesktop::processLaunch(ProcessId pid) {
  return readProcessLaunch(pid);
}

WindowHandle LinuxDesktop::foregroundWindow() {
  Display* d = display();
  if (!d) return 0;
  auto active = longProperty(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  return active && !active->empty() ? (*active)[0] : 0;
}

Result<std::vector<RawMonitor>> LinuxDesktop::monitors() {
  auto d = threadDisplay(displayName_);
  if (!d) return failWrap("failed to enumerate monitors", d.error());
  int major = 0, minor = 0, eventBase = 0, errorBase = 0;
  auto extensionLock = x11::lockExtensionState();
  if (!XRRQueryExtension(*d, &eventBase, &errorBase) || !XRRQueryVersion(*d, &major, &minor) ||
      major < 1 || (major == 1 && minor < 5))
    return fail("failed to enumerate monitors: the X server lacks RandR 1.5");
  int count = 0;
  XRRMonitorInfo* info = XRRGetMonitors(*d, DefaultRootWindow(*d), True, &count);
  std::vector<RawMonitor> monitors;
  for (int i = 0; i < count; ++i)
    monitors.push_back({info[i].x, info[i].y, info[i].width, info[i].height, info[i].primary != 0});
  if (info) XRRFreeMonitors(info);
  return monitors;
}

Result<void> LinuxDesktop::restoreDisplaySettings() {
  // X11 keeps no stored default mode to return to.
  return {};
}

Result<void> LinuxDesktop::usePhysicalPixels() {
  // X11 coordinates are physical pixels already.
  return {};
}

Result<void> LinuxDesktop::switchVirtualDesktop(int64_t target) {
  if (target < 2) return {};
  auto d = threadDisplay(displayName_);
  if (!d) return std::unexpected(d.error());
  Window root = DefaultRootWindow(*d);
  auto count = longProperty(*d, root, "_NET_NUMBER_OF_DESKTOPS", XA_CARDINAL);
  auto current = longProperty(*d, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  if (!count || count->empty() || !current || current->empty())
    return fail("the window manager has no virtual desktops");
  // Like the key chord on Windows: target - 1 desktops to the right, stopping at the last.
  int64_t last = static_cast<int64_t>((*count)[0]) - 1;
  int64_t wanted = std::min(last, static_cast<int64_t>((*current)[0]) + (target - 1));
  sendRootMessage(*d, root, "_NET_CURRENT_DESKTOP", {static_cast<long>(wanted), CurrentTime});
  // The switch has happened when the call returns, as with the key chord.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < deadline) {
    auto now = longProperty(*d, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
    if (now && !now->empty() && static_cast<int64_t>((*now)[0]) == wanted) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return failf("the window manager did not switch to desktop {}", wanted + 1);
}

Result<void> LinuxDesktop::enablePlacementExtension() {
  if (!limits_.enableExtension) return Desktop::enablePlacementExtension();
  return limits_.enableExtension();
}

}  // namespace vh::os
