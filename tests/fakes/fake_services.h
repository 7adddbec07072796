#pragma once
// Fakes for the shell, the system probes, game icons and hotkeys, and one bundle of every fake
// that hands out an os::Platform.

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "os/platform.h"
#include "tests/fakes/fake_clock.h"
#include "tests/fakes/fake_desktop.h"
#include "tests/fakes/fake_health_probes.h"
#include "tests/fakes/fake_launch_conventions.h"
#include "tests/fakes/fake_processes.h"

namespace vh::testing {

class FakeShell final : public os::Shell {
 public:
  // Hooks let a test block or fail a call; unset hooks succeed.
  std::function<Result<void>(const std::string& file)> onOpen;
  std::function<Result<void>(bool dark)> onTheme;

  std::vector<std::string> opened() const;
  std::vector<bool> themes() const;
  std::vector<std::pair<bool, std::string>> autoStarts() const;
  void setLocale(Result<std::string> locale);
  void failAutoStart(std::string message);

  Result<void> open(const std::string& target) override;
  Result<void> SetWindowsTheme(bool dark) override;
  Result<void> SetAutoStart(bool enable, const std::string& executablePath) override;
  Result<std::string> GetUserLocale() override;

 private:
  mutable std::mutex mu_;
  std::vector<std::string> opened_;
  std::vector<bool> themes_;
  std::vector<std::pair<bool, std::string>> autoStarts_;
  Result<std::string> locale_ = std::string("en-US");
  std::optional<std::string> autoStartError_;
};

class FakeProbe final : public os::SystemProbe {
 public:
  Result<os::MemoryStats> memory = os::MemoryStats{};
  std::vector<Result<os::SystemTimes>> times;  // consumed in order; the last one repeats
  std::vector<Result<os::InterfaceStats>> interfaces;

  Result<os::MemoryStats> GetMemoryStats() override;
  Result<os::SystemTimes> GetSystemTimesRaw() override;
  Result<os::InterfaceStats> GetPrimaryInterfaceStats() override;

 private:
  std::mutex mu_;
  size_t nextTimes_ = 0, nextInterface_ = 0;
};

class FakeIcons final : public os::GameIcons {
 public:
  std::map<std::string, std::string> icons;  // value -> data URI; others fail
  // How many icons were asked for.
  int lookups() const { return lookups_.load(); }
  Result<std::string> GetSteamGameIconBase64(const std::string& value) override {
    return lookup(value);
  }
  Result<std::string> GetXboxGameIconBase64(const std::string& value) override {
    return lookup(value);
  }
  Result<std::string> GetEAGameIconBase64(const std::string& path) override { return lookup(path); }
  Result<std::string> GetBattleNetGameIconBase64(const std::string& value) override {
    return lookup(value);
  }

 private:
  Result<std::string> lookup(const std::string& value);
  std::atomic<int> lookups_{0};
};

class FakeHotkeys final : public os::HotkeyFacility {
 public:
  struct Entry {
    os::Hotkey hotkey;
    std::function<void()> onPress;
    bool active;
  };
  Result<std::unique_ptr<os::HotkeyRegistration>> Register(const os::Hotkey& hotkey,
                                                           std::function<void()> onPress) override;
  // Simulates a press of the combination; false when nothing is registered for it.
  bool press(const os::Hotkey& hotkey);
  size_t activeCount() const;
  // Combinations that another program holds.
  void takeByOthers(const os::Hotkey& hotkey);

 private:
  friend class FakeHotkeyRegistration;
  mutable std::mutex mu_;
  std::vector<std::shared_ptr<Entry>> entries_;
  std::vector<os::Hotkey> taken_;
};

class FakeUserFiles final : public os::UserFiles {
 public:
  void setConfigDir(Result<std::filesystem::path> dir);
  // Names containing any of these characters count as unsafe (":" plays Windows).
  void setUnsafeCharacters(std::string characters);

  void setDataDir(Result<std::filesystem::path> dir);

  Result<std::filesystem::path> configDir() override;
  Result<std::filesystem::path> dataDir() override;
  bool isUnsafeRelativeName(std::string_view name) override;

 private:
  std::mutex mu_;
  Result<std::filesystem::path> configDir_ =
      std::unexpected(Error("no configuration directory scripted"));
  Result<std::filesystem::path> dataDir_ = std::unexpected(Error("no data directory scripted"));
  std::string unsafeCharacters_;
};

class FakeDockerDesktop final : public os::DockerDesktop {
 public:
  // What startOptions() gives: an executable that does not exist, in a session of its own.
  os::StartOptions start = defaultStart();
  os::StartOptions startOptions() override { return start; }

 private:
  static os::StartOptions defaultStart() {
    os::StartOptions options;
    options.program = "/nonexistent/docker-desktop";
    options.detached = true;
    return options;
  }
};

// Every fake, and the Platform that refers to them.
struct FakePlatform {
  FakePlatform() { desktop.useClock(clock); }
  FakeDesktop desktop;
  FakeShell shell;
  FakeProcesses processes;
  FakeProbe probe;
  FakeIcons icons;
  FakeHotkeys hotkeys;
  ManualClock clock;
  FakeHealthProbes health;
  FakeLaunchConventions conventions;
  FakeUserFiles files;
  FakeDockerDesktop docker;
  os::Platform platform() {
    return {desktop, shell,  processes,   probe, icons, hotkeys,
            clock,   health, conventions, files, docker};
  }
};

}  // namespace vh::testing
