/*
 * Implements hotkeys as sway bindings whose command is "nop <notice>", where the notice carries
 * this process's id and a counter. Register checks both its own bindings_ and sway's configuration
 * before binding; noticePress, running on the EventStream's thread, maps a pressed binding's
 * command back to its onPress through bindings_. Every use of bindings_ is under the recursive
 * mu_, so an onPress callback can register or release hotkeys on the same thread. Each
 * registration releases its notice once, on Unregister or on destruction.
 */
#include "os/linux/sway/hotkeys.h"

#include <unistd.h>

#include <algorithm>

#include <fmt/format.h>

#include "base/json.h"
#include "os/linux/sway/binding_config.h"
#include "os/linux/sway/commands.h"
#include "os/linux/sway/event_stream.h"

namespace vh::os::sway {
namespace {

// Holds a reference to the facility, so it must not outlive it.
class SwayHotkeyRegistration final : public HotkeyRegistration {
 public:
  SwayHotkeyRegistration(SwayHotkeyFacility& facility, std::string notice)
      : facility_(facility), notice_(std::move(notice)) {}
  ~SwayHotkeyRegistration() override { Unregister(); }
  void Unregister() override {
    // exchange makes Unregister run once: the destructor's call after an explicit Unregister does
    // nothing.
    if (std::exchange(released_, true)) return;
    facility_.release(notice_);
  }

 private:
  SwayHotkeyFacility& facility_;
  std::string notice_;
  bool released_ = false;
};

// The command of a binding event: what the pressed binding ran.
std::string boundCommand(const std::string& payload) {
  // An empty string for any payload without a string binding.command, which noticePress then
  // ignores.
  auto event = json::parseFirst(payload);
  if (!event || !event->is_object()) return {};
  auto binding = event->find("binding");
  if (binding == event->end() || !binding->is_object()) return {};
  auto command = binding->find("command");
  return command != binding->end() && command->is_string() ? command->get<std::string>()
                                                           : std::string();
}

}  // namespace

SwayHotkeyFacility::SwayHotkeyFacility(std::string socketPath) : client_(std::move(socketPath)) {
  presses_ = std::make_unique<EventStream>(client_.socketPath(), R"(["binding"])",
                                           [this](uint32_t type, const std::string& payload) {
                                             if (type == bindingEvent) noticePress(payload);
                                           });
}

// Press delivery stops before unbinding, so no onPress runs during teardown; unbind errors are
// ignored.
SwayHotkeyFacility::~SwayHotkeyFacility() {
  presses_.reset();
  std::lock_guard lock(mu_);
  for (const auto& [notice, binding] : bindings_)
    (void)client_.runCommand(unbindCommand(binding.combination));
  bindings_.clear();
}

void SwayHotkeyFacility::noticePress(const std::string& payload) {
  std::string command = boundCommand(payload);
  // Bindings not made through bindCommand lack the "nop " prefix; the rest is looked up exactly,
  // so another process's notice finds nothing.
  if (!command.starts_with("nop ")) return;
  std::lock_guard lock(mu_);
  auto found = bindings_.find(command.substr(4));
  if (found != bindings_.end() && found->second.onPress) found->second.onPress();
}

// Reads the whole configuration again on each call and compares the normalised combination with
// every bindsym line's.
Result<bool> SwayHotkeyFacility::boundInConfiguration(const std::string& combination) {
  auto reply = client_.request(MessageType::getConfig, {});
  if (!reply) return std::unexpected(reply.error());
  auto config = readConfigText(*reply);
  if (!config) return std::unexpected(config.error());
  auto bound = boundCombinations(*config);
  return std::find(bound.begin(), bound.end(), normaliseCombination(combination)) != bound.end();
}

Result<std::unique_ptr<HotkeyRegistration>> SwayHotkeyFacility::Register(
    const Hotkey& hotkey, std::function<void()> onPress) {
  // The lock is held through the configuration request and the bind, so two registrations of one
  // combination cannot both pass the checks.
  std::string combination = bindingCombination(hotkey);
  if (combination.empty()) return failf("key \"{}\" has no key on sway", hotkey.key);
  std::lock_guard lock(mu_);
  for (const auto& [notice, binding] : bindings_)
    if (binding.combination == combination) return fail("Hot key is already registered.");
  auto taken = boundInConfiguration(combination);
  if (!taken) return std::unexpected(taken.error());
  if (*taken) return fail("Hot key is already registered.");
  // The notice names this program's process too, so two programs on one sway never mix up
  // their presses.
  std::string notice = fmt::format("vornhall-hotkey {} {}", ::getpid(), nextId_++);
  if (auto bound = client_.runCommand(bindCommand(combination, notice)); !bound)
    return std::unexpected(bound.error());
  // Recorded only after sway accepted the bindsym.
  bindings_[notice] = {combination, std::move(onPress)};
  return std::make_unique<SwayHotkeyRegistration>(*this, notice);
}

// An unknown notice is ignored; the entry is erased even when unbinding fails.
void SwayHotkeyFacility::release(const std::string& notice) {
  std::lock_guard lock(mu_);
  auto found = bindings_.find(notice);
  if (found == bindings_.end()) return;
  (void)client_.runCommand(unbindCommand(found->second.combination));
  bindings_.erase(found);
}

}  // namespace vh::os::sway
