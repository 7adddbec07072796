#pragma once
// The desktop on sway (and every compositor that speaks the i3 IPC): windows from the layout
// tree, monitors from the outputs, placement by commands keyed on the container id, placement
// told in advance by a for_window rule keyed on the process id, virtual desktops as numbered
// workspaces, and window and focus notices from the IPC's event subscription.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "os/desktop.h"
#include "os/linux/sway/ipc_client.h"
#include "os/linux/sway/layout_tree.h"

namespace vh::os::sway {

class EventStream;

class SwayDesktop final : public Desktop {
 public:
  explicit SwayDesktop(std::string socketPath);
  ~SwayDesktop() override;

  Result<std::vector<ListedWindow>> listWindows(WindowListing listing) override;
  ProcessId windowOwner(WindowHandle window) override;
  Result<Rect> outerRectangle(WindowHandle window) override;
  // Floats, sizes and moves the window; when the program then commits a size of its own, the
  // size and position are applied once more.
  Result<void> place(WindowHandle window, const Rect& outer) override;
  void restore(WindowHandle window) override;

  bool placesInAdvance() override { return true; }
  // A rule for the launched process; a search by title alone is placed once found instead.
  AdvancePlacement placeInAdvance(const ExpectedWindow& expected, const Rect& outer) override;

  uint64_t windowChanges() override;
  bool waitForWindowChange(Clock& clock, uint64_t since, std::chrono::nanoseconds limit) override;
  void notifyFocusChanges(std::function<void()> onChange) override;

  Result<std::string> executablePath(ProcessId pid) override;
  WindowHandle foregroundWindow() override;

  Result<std::vector<RawMonitor>> monitors() override;
  Result<void> restoreDisplaySettings() override;
  Result<void> switchVirtualDesktop(int64_t target) override;
  Result<void> usePhysicalPixels() override;
  // Names sway as the desktop that places every window, native Wayland and X11 alike.
  std::string placementLimits() override;

 private:
  Result<std::vector<SwayWindow>> windows();
  Result<SwayWindow> findWindow(WindowHandle window);
  Result<std::optional<int64_t>> focusedWorkspaceNumber();
  void noticeEvent(uint32_t type, const std::string& payload);

  IpcClient client_;

  std::mutex changesMu_;
  std::condition_variable changed_;
  uint64_t changes_ = 0;

  std::recursive_mutex focusMu_;
  std::function<void()> onFocusChange_;

  std::unique_ptr<EventStream> events_;
};

}  // namespace vh::os::sway
