#pragma once
// The platform the program runs on: the Linux implementations of every service. Services the
// Linux layer does not offer yet answer "not available on this platform" instead.

#include "base/clock.h"
#include "os/linux/desktop.h"
#include "os/linux/processes.h"
#include "os/platform.h"

namespace vh::gtk {

class UnavailableShell final : public os::Shell {
 public:
  Result<void> ShellExecute(os::WindowHandle, const std::string&, const std::string&,
                            const std::string&, const std::string&, int) override;
  Result<void> SetWindowsTheme(bool) override;
  Result<void> SetAutoStart(bool, const std::string&) override;
  Result<std::string> GetUserLocale() override;
};

class UnavailableProbe final : public os::SystemProbe {
 public:
  Result<os::MemoryStats> GetMemoryStats() override;
  Result<os::SystemTimes> GetSystemTimesRaw() override;
  Result<os::InterfaceStats> GetPrimaryInterfaceStats() override;
};

class UnavailableIcons final : public os::GameIcons {
 public:
  Result<std::string> GetSteamGameIconBase64(const std::string&) override;
  Result<std::string> GetXboxGameIconBase64(const std::string&) override;
  Result<std::string> GetEAGameIconBase64(const std::string&) override;
  Result<std::string> GetBattleNetGameIconBase64(const std::string&) override;
};

class UnavailableHotkeys final : public os::HotkeyFacility {
 public:
  Result<std::unique_ptr<os::HotkeyRegistration>> Register(uint32_t, uint32_t,
                                                           std::function<void()>) override;
};

struct ProgramPlatform {
  os::LinuxDesktop desktop;
  UnavailableShell shell;
  os::LinuxProcesses processes;
  UnavailableProbe probe;
  UnavailableIcons icons;
  UnavailableHotkeys hotkeys;
  SystemClock clock;
  os::Platform platform() { return {desktop, shell, processes, probe, icons, hotkeys, clock}; }
};

}  // namespace vh::gtk
