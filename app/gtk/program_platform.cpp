#include "app/gtk/program_platform.h"

namespace vh::gtk {
namespace {
// One helper serves every return type below, because the std::unexpected it gives is accepted by
// each Result<T>, from void to strings, stats and pointers.
std::unexpected<Error> unavailable() {
  return fail("not available on this platform");
}
}  // namespace

Result<void> UnavailableShell::ShellExecute(os::WindowHandle, const std::string&,
                                            const std::string&, const std::string&,
                                            const std::string&, int) {
  return unavailable();
}
Result<void> UnavailableShell::SetWindowsTheme(bool) {
  return unavailable();
}
Result<void> UnavailableShell::SetAutoStart(bool, const std::string&) {
  return unavailable();
}
Result<std::string> UnavailableShell::GetUserLocale() {
  return unavailable();
}

Result<os::MemoryStats> UnavailableProbe::GetMemoryStats() {
  return unavailable();
}
Result<os::SystemTimes> UnavailableProbe::GetSystemTimesRaw() {
  return unavailable();
}
Result<os::InterfaceStats> UnavailableProbe::GetPrimaryInterfaceStats() {
  return unavailable();
}

Result<std::string> UnavailableIcons::GetSteamGameIconBase64(const std::string&) {
  return unavailable();
}
Result<std::string> UnavailableIcons::GetXboxGameIconBase64(const std::string&) {
  return unavailable();
}
Result<std::string> UnavailableIcons::GetEAGameIconBase64(const std::string&) {
  return unavailable();
}
Result<std::string> UnavailableIcons::GetBattleNetGameIconBase64(const std::string&) {
  return unavailable();
}

// No registration object is handed out, and the callback passed in is dropped without ever
// running.
Result<std::unique_ptr<os::HotkeyRegistration>> UnavailableHotkeys::Register(
    uint32_t, uint32_t, std::function<void()>) {
  return unavailable();
}

}  // namespace vh::gtk
