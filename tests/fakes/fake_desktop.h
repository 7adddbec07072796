#pragma once
// A scripted desktop: windows that appear after a number of enumerations or at a time on the
// clock (with a notice that ends a wait for window changes), windows that move themselves,
// monitors, and a record of every placement and preparation call.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "os/desktop.h"

namespace vh::testing {

struct FakeWindow {
  os::WindowHandle handle = 0;
  std::string title;
  os::ProcessId pid = 0;
  os::Rect rect{0, 0, 800, 600};
  bool visible = true;
  bool shellWindow = false;
  // The window exists from this enumeration on (0: from the start).
  int appearsAfterEnumerations = 0;
  // SetWindowPos fails for it (the window closed).
  bool placementFails = false;
};

struct Placement {
  os::WindowHandle window;
  int32_t x, y, width, height;
  uint32_t flags;
};

class FakeDesktop final : public os::Desktop {
 public:
  // Scripting.
  void addWindow(FakeWindow window);
  // Changes at a time on `clock` (counted from its zero), each with a notice; a wait for window
  // changes that spans one moves the clock to it and returns at once.
  void useClock(Clock& clock);
  void addWindowAt(std::chrono::milliseconds when, FakeWindow window);
  void moveWindowAt(std::chrono::milliseconds when, os::WindowHandle window, os::Rect rect);
  void setMonitors(std::vector<os::RawMonitor> monitors);
  void failMonitors(std::string message);
  void setProcessPath(os::ProcessId pid, std::string path);
  void setForeground(os::WindowHandle window);
  void failVirtualDesktop(std::string message);
  void failDpiAwareness(std::string message);
  void failDisplayRestore(std::string message);
  void failEnumeration(std::string message);

  // Observations.
  std::vector<Placement> placements() const;
  std::vector<std::pair<os::WindowHandle, int>> shows() const;
  std::vector<int64_t> desktopSwitches() const;
  int displayRestores() const;
  int enumerations() const;
  // Waits for window changes that ended early because of a notice.
  int noticedWaits() const;

  // os::Desktop
  Result<void> EnumWindows(const std::function<bool(os::WindowHandle)>& visit) override;
  bool IsWindowVisible(os::WindowHandle window) override;
  Result<std::string> GetWindowText(os::WindowHandle window) override;
  os::ProcessId GetWindowThreadProcessId(os::WindowHandle window) override;
  Result<os::Rect> GetWindowRect(os::WindowHandle window) override;
  Result<void> SetWindowPos(os::WindowHandle window, os::WindowHandle insertAfter, int32_t x,
                            int32_t y, int32_t width, int32_t height, uint32_t flags) override;
  void ShowWindow(os::WindowHandle window, int command) override;
  bool IsShellWindow(os::WindowHandle window) override;
  uint64_t windowChanges() override;
  bool waitForWindowChange(Clock& clock, uint64_t since, std::chrono::nanoseconds limit) override;
  Result<std::string> GetProcessExecutablePath(os::ProcessId pid) override;
  os::WindowHandle GetForegroundWindow() override;
  Result<std::vector<os::RawMonitor>> EnumDisplayMonitors() override;
  Result<void> RestoreDefaultDisplaySettings() override;
  Result<void> SwitchVirtualDesktop(int64_t target) override;
  Result<void> SetProcessDpiAwarenessContext() override;

 private:
  const FakeWindow* find(os::WindowHandle window) const;
  struct ScheduledChange {
    Clock::time_point at;
    std::optional<FakeWindow> added;
    os::WindowHandle moved = 0;
    os::Rect rect;
  };
  // Applies the scheduled changes that are due; mu_ held.
  void applyDueChanges();

  mutable std::mutex mu_;
  std::vector<FakeWindow> windows_;
  std::vector<os::RawMonitor> monitors_{{0, 0, 1920, 1080, true}};
  std::optional<std::string> monitorError_, desktopError_, dpiError_, restoreError_,
      enumerationError_;
  std::map<os::ProcessId, std::string> paths_;
  os::WindowHandle foreground_ = 0;
  std::vector<Placement> placements_;
  std::vector<std::pair<os::WindowHandle, int>> shows_;
  std::vector<int64_t> switches_;
  int restores_ = 0;
  int enumerations_ = 0;
  Clock* clock_ = nullptr;
  std::vector<ScheduledChange> scheduled_;
  uint64_t changes_ = 0;
  int noticedWaits_ = 0;
};

}  // namespace vh::testing
