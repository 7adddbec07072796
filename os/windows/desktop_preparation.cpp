// Preparing the desktop for an activation: the virtual desktop and DPI awareness.

#include <fmt/format.h>

#include <optional>

#include "os/windows/desktop.h"
#include "os/windows/owned_handle.h"
#include "os/windows/powershell.h"
#include "os/windows/system_error.h"
#include "os/windows/win32.h"

namespace vh::os {

namespace win {

std::string desktopSwitchScript(int64_t target) {
  // keybd_event with scan code 0 and extra information 0; flags 2 releases a key. Left Windows
  // key 0x5B, Control 0x11, Right arrow 0x27.
  return fmt::format(
      "$presses = {} - 1; "
      "Add-Type -TypeDefinition 'using System; using System.Runtime.InteropServices; "
      "public class DesktopManager {{ [DllImport(\"user32.dll\")] public static extern void "
      "keybd_event(byte bVk, byte bScan, uint dwFlags, int dwExtraInfo); }}' "
      "-ErrorAction SilentlyContinue; "
      "[DesktopManager]::keybd_event(0x5B, 0, 0, 0); "
      "[DesktopManager]::keybd_event(0x11, 0, 0, 0); "
      "for ($i = 0; $i -lt $presses; $i++) {{ "
      "[DesktopManager]::keybd_event(0x27, 0, 0, 0); "
      "[DesktopManager]::keybd_event(0x27, 0, 0x0002, 0); "
      "Start-Sleep -Milliseconds 150 }}; "
      "[DesktopManager]::keybd_event(0x11, 0, 0x0002, 0); "
      "[DesktopManager]::keybd_event(0x5B, 0, 0x0002, 0)",
      target);
}

std::string keyChordRefusal(ProcessId foreground, std::optional<bool> foregroundElevated,
                            bool selfElevated) {
  if (selfElevated || foreground == 0 || foregroundElevated == false) return {};
  return fmt::format(
      "the foreground window's program (PID {}) runs as administrator, and Windows drops the "
      "Win+Ctrl+Right key chord sent to it; switch desktops by hand or start Vornhall as "
      "administrator",
      foreground);
}

}  // namespace win

namespace {

// Whether the process runs elevated; nothing when its token cannot be read.
std::optional<bool> runsElevated(HANDLE process) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) return std::nullopt;
  win::OwnedHandle owned(token);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  if (!::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size))
    return std::nullopt;
  return elevation.TokenIsElevated != 0;
}

std::optional<bool> processRunsElevated(ProcessId pid) {
  win::OwnedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return std::nullopt;
  return runsElevated(process.get());
}

}  // namespace

Result<void> WindowsDesktop::switchVirtualDesktop(int64_t target) {
  if (target < 2) return {};
  // Input sent to an elevated window from a program that is not is dropped without a word
  // (User Interface Privilege Isolation): say so instead of reporting a switch.
  ProcessId foreground = windowOwner(foregroundWindow());
  std::optional<bool> foregroundElevated =
      foreground ? processRunsElevated(foreground) : std::optional<bool>(false);
  bool selfElevated = runsElevated(::GetCurrentProcess()).value_or(false);
  if (auto refusal = win::keyChordRefusal(foreground, foregroundElevated, selfElevated);
      !refusal.empty())
    return fail(refusal);
  return win::runPowerShell(processes_, win::desktopSwitchScript(target));
}

Result<void> WindowsDesktop::usePhysicalPixels() {
  // Resolved by name: Windows before 10 (1703) lacks the procedure, and then there is nothing
  // to set.
  using SetContext = BOOL(WINAPI*)(HANDLE);
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  auto set = user32 ? reinterpret_cast<SetContext>(reinterpret_cast<void*>(
                          ::GetProcAddress(user32, "SetProcessDpiAwarenessContext")))
                    : nullptr;
  if (!set) return {};
  // Per-monitor aware, version 2.
  HANDLE perMonitorV2 = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4));
  auto [ok, code] = win::callWithLastError([&] { return set(perMonitorV2); });
  if (ok || code == 0) return {};
  return std::unexpected(
      Error::wrap("failed to set DPI awareness context", win::windowsError(code)));
}

}  // namespace vh::os
