#include "os/windows/shell.h"

#include <fmt/format.h>

#include "os/windows/registry.h"
#include "os/windows/system_error.h"
#include "os/windows/wide_text.h"
#include "os/windows/wide_values.h"
#include "os/windows/win32.h"
// After windows.h, which it builds on.
#include <objbase.h>

namespace vh::os {
namespace {

// How long one program may take to take note of the changed theme before the next is told.
constexpr UINT settingChangeTimeoutMs = 200;

}  // namespace

Result<void> WindowsShell::open(const std::string& target) {
  auto wideTarget = win::toWideString(target);
  if (!wideTarget) return std::unexpected(wideTarget.error());
  // Shell extensions that may handle the request expect COM on the calling thread.
  HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  auto [instance, code] = win::callWithLastError([&] {
    return ::ShellExecuteW(nullptr, L"open", wideTarget->c_str(), nullptr, nullptr, SW_SHOW);
  });
  if (SUCCEEDED(com)) ::CoUninitialize();
  // The result is no handle: values above 32 mean success, the others are the shell's errors.
  auto result = reinterpret_cast<uintptr_t>(instance);
  if (result > 32) return {};
  std::string context = fmt::format("ShellExecute failed with code {}", result);
  return std::unexpected(win::callError(context, code, context));
}

Result<void> WindowsShell::SetWindowsTheme(bool dark) {
  auto key = win::createKey(HKEY_CURRENT_USER, win::personalizeKey, KEY_SET_VALUE);
  if (!key) return std::unexpected(key.error());
  const uint32_t light = dark ? 0 : 1;
  if (auto written = win::setDword(key->get(), L"AppsUseLightTheme", light); !written)
    return written;
  if (auto written = win::setDword(key->get(), L"SystemUsesLightTheme", light); !written)
    return written;
  // Running programs (the taskbar, open windows) read the values again when told so.
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                        reinterpret_cast<LPARAM>(L"ImmersiveColorSet"), SMTO_ABORTIFHUNG,
                        settingChangeTimeoutMs, &ignored);
  return {};
}

Result<void> WindowsShell::SetAutoStart(bool enable, const std::string& executablePath) {
  auto key = win::createKey(HKEY_CURRENT_USER, win::runKey, KEY_SET_VALUE);
  if (!key) return failWrap("failed to open run registry key", key.error());
  if (enable) {
    // Quoted, so that a path with blanks starts the right program.
    auto written = win::setString(key->get(), win::autoStartValue, "\"" + executablePath + "\"");
    if (!written) return failWrap("failed to write registry value", written.error());
    return {};
  }
  auto deleted = win::deleteValue(key->get(), win::autoStartValue);
  if (!deleted) return failWrap("failed to delete registry value", deleted.error());
  return {};
}

Result<std::string> WindowsShell::GetUserLocale() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  auto [length, code] = win::callWithLastError(
      [&] { return ::GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH); });
  if (length == 0) {
    if (code == 0) return fail("GetUserDefaultLocaleName returned empty");
    return failWrap("GetUserDefaultLocaleName failed", win::windowsError(code));
  }
  return toUtf8(name);
}

}  // namespace vh::os
