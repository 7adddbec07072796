#pragma once
// The desktop on Win32: top-level windows (user32), monitors, the display mode, the virtual
// desktop switch and DPI awareness. Its only state is the window change hook, started by the
// first question about changes, and the window that hears display changes while somebody asks
// for monitor notices; every call may come from any thread.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "os/desktop.h"
#include "os/windows/display_change_window.h"
#include "os/windows/processes.h"
#include "os/windows/window_change_hook.h"

namespace vh::os {

class WindowsDesktop final : public Desktop {
 public:
  // Top-level windows in the order of EnumWindows. Shown, minimised (IsIconic), on another
  // virtual desktop (cloaked by the shell) or hidden (not IsWindowVisible, or cloaked by its
  // program); the title of a hidden window is not read, since reading it may send a message to a
  // thread that does not answer.
  Result<std::vector<ListedWindow>> listWindows(WindowListing listing) override;
  ProcessId windowOwner(WindowHandle window) override;
  // The frame the user sees: DWM's extended frame bounds, GetWindowRect where DWM cannot tell.
  Result<Rect> outerRectangle(WindowHandle window) override;
  // SetWindowPos with SWP_NOZORDER | SWP_SHOWWINDOW (posted to a hung window), the rectangle
  // widened by the window's invisible borders so that its visible frame lands on `outer`.
  Result<void> place(WindowHandle window, const Rect& outer) override;
  // ShowWindow(SW_RESTORE), twice for a window that comes back maximised; posted to a hung
  // window instead (ShowWindowAsync).
  void restore(WindowHandle window) override;
  // SetWindowPos(HWND_TOPMOST) without moving, sizing or activating the window.
  Result<void> keepAbove(WindowHandle window) override;
  // ShowWindow(SW_SHOWMINNOACTIVE): no other window is activated in its place.
  Result<void> minimise(WindowHandle window) override;
  // ShowWindow(SW_SHOWMAXIMIZED) on the monitor the window stands on, which activates it (no
  // show command maximises without); the placed rectangle stays the normal one it returns to.
  Result<void> maximise(WindowHandle window) override;
  // Virtual desktops keep the seam's answer, not supported here: the documented
  // IVirtualDesktopManager moves a window only to a desktop named by its GUID, which no public
  // interface gives for "the second desktop", and refuses (E_ACCESSDENIED) a window of another
  // process; nor does any public interface show a window on every desktop.

  // From the system's notices of shown, renamed and moved top-level windows.
  uint64_t windowChanges() override;
  bool waitForWindowChange(Clock& clock, uint64_t since, std::chrono::nanoseconds limit) override;
  // From WM_DISPLAYCHANGE, heard by a hidden window of its own while somebody asks.
  void notifyMonitorChanges(std::function<void()> onChange) override;

  // The shell's process (GetShellWindow's owner) and the known window hosts by image name.
  bool hostsOtherWindows(ProcessId pid) override;
  // msedge.exe started by this program.
  bool showsOwnPage(ProcessId pid) override;
  // QueryFullProcessImageNameW.
  Result<std::string> executablePath(ProcessId pid) override;
  // From the process environment block (process_launch.h).
  Result<ProcessLaunch> processLaunch(ProcessId pid) override;
  WindowHandle foregroundWindow() override;

  // EnumDisplayMonitors with GetMonitorInfoW.
  Result<std::vector<RawMonitor>> monitors() override;
  // ChangeDisplaySettingsExW without a mode.
  Result<void> restoreDisplaySettings() override;
  // Presses Win+Ctrl+Right target - 1 times in a hidden PowerShell and waits for it; fails at
  // once with the reason when the foreground window runs elevated (keyChordRefusal).
  Result<void> switchVirtualDesktop(int64_t target) override;
  // SetProcessDpiAwarenessContext(per-monitor aware, version 2), where Windows has it.
  Result<void> usePhysicalPixels() override;

 private:
  win::WindowChangeHook& hook();

  // Starts PowerShell for the desktop switch.
  WindowsProcesses processes_;
  std::once_flag hookStarted_;
  std::unique_ptr<win::WindowChangeHook> hook_;
  std::mutex displayNoticesMu_;
  std::unique_ptr<win::DisplayChangeWindow> displayChanges_;  // guarded by displayNoticesMu_
};

namespace win {
// The PowerShell text that presses the desktop-switch chord: Win and Ctrl held, Right pressed
// and released target - 1 times with 150 ms after each press.
std::string desktopSwitchScript(int64_t target);
// Why the desktop-switch key chord would not reach the foreground window, or "" when it would:
// it is dropped when the foreground program runs elevated (or its elevation cannot be read,
// which is how an elevated program looks from below) and this program does not.
std::string keyChordRefusal(ProcessId foreground, std::optional<bool> foregroundElevated,
                            bool selfElevated);
// Whether a process of this image file name hosts the windows of other programs (File Explorer,
// the store apps' frame host, Windows Terminal...), letter case ignored.
bool isWindowHostName(std::string_view fileName);
}  // namespace win

}  // namespace vh::os
