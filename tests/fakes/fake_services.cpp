/*
 * Implements fakes for the shell, system probe, icon lookup, hotkeys and user folders, which keep
 * scripted answers and records of calls. Shell calls are recorded first and then answered from an
 * optional hook or a stored error. Probe readings step through scripted lists and hold on the last
 * one. Hotkey registrations share their entry with the owner, so unregistering through a
 * registration is seen by press and activeCount.
 */
#include "tests/fakes/fake_services.h"

#include <algorithm>

namespace vh::testing {

std::vector<std::string> FakeShell::opened() const {
  std::lock_guard lock(mu_);
  return opened_;
}
std::vector<bool> FakeShell::themes() const {
  std::lock_guard lock(mu_);
  return themes_;
}
std::vector<std::pair<bool, std::string>> FakeShell::autoStarts() const {
  std::lock_guard lock(mu_);
  return autoStarts_;
}
void FakeShell::setLocale(Result<std::string> locale) {
  std::lock_guard lock(mu_);
  locale_ = std::move(locale);
}
void FakeShell::failAutoStart(std::string message) {
  std::lock_guard lock(mu_);
  autoStartError_ = std::move(message);
}

Result<void> FakeShell::open(const std::string& file) {
  {
    std::lock_guard lock(mu_);
    opened_.push_back(file);
  }
  // The hook runs after the lock is released, so it may call opened() itself; without a hook the
  // open succeeds.
  return onOpen ? onOpen(file) : Result<void>{};
}

Result<void> FakeShell::SetWindowsTheme(bool dark) {
  {
    std::lock_guard lock(mu_);
    themes_.push_back(dark);
  }
  return onTheme ? onTheme(dark) : Result<void>{};
}

Result<void> FakeShell::SetAutoStart(bool enable, const std::string& executablePath) {
  std::lock_guard lock(mu_);
  autoStarts_.emplace_back(enable, executablePath);
  // The call is recorded even when it then fails with the scripted error.
  if (autoStartError_) return fail(*autoStartError_);
  return {};
}

Result<std::string> FakeShell::GetUserLocale() {
  std::lock_guard lock(mu_);
  return locale_;
}

Result<os::MemoryStats> FakeProbe::GetMemoryStats() {
  return memory;
}

Result<os::SystemTimes> FakeProbe::GetSystemTimesRaw() {
  std::lock_guard lock(mu_);
  // With no scripted readings, each call gives default-constructed times.
  if (times.empty()) return os::SystemTimes{};
  // Readings are served in order and the last repeats: with three readings, calls one to three
  // give each in turn and every later call gives the third.
  auto r = times[std::min(nextTimes_, times.size() - 1)];
  ++nextTimes_;
  return r;
}

Result<os::InterfaceStats> FakeProbe::GetPrimaryInterfaceStats() {
  std::lock_guard lock(mu_);
  if (interfaces.empty()) return os::InterfaceStats{};
  auto r = interfaces[std::min(nextInterface_, interfaces.size() - 1)];
  ++nextInterface_;
  return r;
}

Result<std::string> FakeIcons::lookup(const std::string& value) {
  // Counted on every call, whether the icon is found or not.
  ++lookups_;
  if (auto it = icons.find(value); it != icons.end()) return it->second;
  return fail("icon not available");
}

class FakeHotkeyRegistration final : public os::HotkeyRegistration {
 public:
  FakeHotkeyRegistration(FakeHotkeys& owner, std::shared_ptr<FakeHotkeys::Entry> entry)
      : owner_(owner), entry_(std::move(entry)) {}
  // Destruction unregisters, so dropping the registration frees the hotkey for a new Register.
  ~FakeHotkeyRegistration() override { Unregister(); }
  void Unregister() override {
    // Takes the owner's mutex, so the owning FakeHotkeys must outlive the registration.
    std::lock_guard lock(owner_.mu_);
    entry_->active = false;
  }

 private:
  FakeHotkeys& owner_;
  std::shared_ptr<FakeHotkeys::Entry> entry_;
};

Result<std::unique_ptr<os::HotkeyRegistration>> FakeHotkeys::Register(
    const os::Hotkey& hotkey, std::function<void()> onPress) {
  std::lock_guard lock(mu_);
  // Keys taken by other programs refuse, and so do keys with an active entry; inactive entries
  // stay in the list but no longer block.
  for (auto& taken : taken_)
    if (taken == hotkey) return fail("hotkey already taken by another program");
  for (auto& e : entries_)
    if (e->active && e->hotkey == hotkey) return fail("hotkey already taken by another program");
  auto entry = std::make_shared<Entry>(Entry{hotkey, std::move(onPress), true});
  entries_.push_back(entry);
  return std::make_unique<FakeHotkeyRegistration>(*this, entry);
}

bool FakeHotkeys::press(const os::Hotkey& hotkey) {
  std::function<void()> callback;
  {
    std::lock_guard lock(mu_);
    // The callback is copied out and run after the lock is released, so it may itself register or
    // unregister keys.
    for (auto& e : entries_)
      if (e->active && e->hotkey == hotkey) callback = e->onPress;
  }
  if (!callback) return false;
  callback();
  return true;
}

size_t FakeHotkeys::activeCount() const {
  std::lock_guard lock(mu_);
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return e->active; }));
}

void FakeHotkeys::takeByOthers(const os::Hotkey& hotkey) {
  std::lock_guard lock(mu_);
  taken_.push_back(hotkey);
}

void FakeUserFiles::setConfigDir(Result<std::filesystem::path> dir) {
  std::lock_guard lock(mu_);
  configDir_ = std::move(dir);
}
void FakeUserFiles::setUnsafeCharacters(std::string characters) {
  std::lock_guard lock(mu_);
  unsafeCharacters_ = std::move(characters);
}
Result<std::filesystem::path> FakeUserFiles::configDir() {
  std::lock_guard lock(mu_);
  return configDir_;
}
void FakeUserFiles::setDataDir(Result<std::filesystem::path> dir) {
  std::lock_guard lock(mu_);
  dataDir_ = std::move(dir);
}
Result<std::filesystem::path> FakeUserFiles::dataDir() {
  std::lock_guard lock(mu_);
  return dataDir_;
}
bool FakeUserFiles::isUnsafeRelativeName(std::string_view name) {
  std::lock_guard lock(mu_);
  // True when the name contains any one of the scripted characters, wherever it appears.
  return name.find_first_of(unsafeCharacters_) != std::string_view::npos;
}

}  // namespace vh::testing
