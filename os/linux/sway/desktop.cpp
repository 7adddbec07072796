/*
 * Implements the Desktop interface on sway by reading the layout tree, outputs and workspaces
 * through a shared IpcClient and sending commands built in commands.cpp. A separate EventStream
 * subscribed to window and workspace events bumps a change counter under changesMu_ and wakes
 * waiters on changed_; focus events also run the callback set by notifyFocusChanges, under
 * focusMu_. Window handles are sway container ids, and each lookup fetches the whole tree again,
 * so no window state is kept between calls.
 */
#include "os/linux/sway/desktop.h"

#include <thread>

#include "base/json.h"
#include "os/linux/procfs/executable_path.h"
#include "os/linux/sway/commands.h"
#include "os/linux/sway/event_stream.h"

namespace vh::os::sway {
namespace {

using namespace std::chrono_literals;

// How long a placement waits for the program to take the size it was given before applying it
// once more.
constexpr auto sizeSettleLimit = 150ms;
// place polls the window's rectangle at this interval until it matches or sizeSettleLimit passes,
// which is about fifteen polls.
constexpr auto sizeSettlePoll = 10ms;

// The scratchpad is checked first, so a scratchpad window is reported minimised whatever its
// workspace says.
WindowState stateOf(const SwayWindow& w) {
  if (w.inScratchpad) return WindowState::minimised;
  if (!w.onVisibleWorkspace) return WindowState::onOtherDesktop;
  return WindowState::shown;
}

// Only events whose "change" is the string "focus" count; a payload that does not parse is
// ignored.
bool focusEvent(const std::string& payload) {
  auto event = json::parseFirst(payload);
  if (!event || !event->is_object()) return false;
  auto change = event->find("change");
  return change != event->end() && change->is_string() && *change == "focus";
}

}  // namespace

// The stream's constructor returns only after its first subscription attempt, so changes right
// after this constructor are counted; the reconnect handler passes type 0, which is no window
// event and so runs no focus callback.
SwayDesktop::SwayDesktop(std::string socketPath) : client_(socketPath) {
  events_ = std::make_unique<EventStream>(
      client_.socketPath(), R"(["window","workspace"])",
      [this](uint32_t type, const std::string& payload) { noticeEvent(type, payload); },
      // Whatever happened while the stream was away counts as a change.
      [this] { noticeEvent(0, {}); });
}

// Stopping the stream first keeps its thread from calling noticeEvent while the other members are
// torn down.
SwayDesktop::~SwayDesktop() {
  events_.reset();
}

// Runs on the stream's thread; every event and every reconnect bumps the counter, and waiters are
// woken after the lock is released.
void SwayDesktop::noticeEvent(uint32_t type, const std::string& payload) {
  {
    std::lock_guard lock(changesMu_);
    ++changes_;
  }
  changed_.notify_all();
  // focusMu_ is recursive, so the callback may call notifyFocusChanges on this same thread without
  // deadlocking.
  if (type != windowEvent || !focusEvent(payload)) return;
  std::lock_guard lock(focusMu_);
  if (onFocusChange_) onFocusChange_();
}

Result<std::vector<SwayWindow>> SwayDesktop::windows() {
  auto reply = client_.request(MessageType::getTree, {});
  if (!reply) return std::unexpected(reply.error());
  return readWindows(*reply);
}

// A linear search through a freshly fetched tree; fails when no container has that id.
Result<SwayWindow> SwayDesktop::findWindow(WindowHandle window) {
  auto all = windows();
  if (!all) return std::unexpected(all.error());
  for (auto& w : *all)
    if (static_cast<WindowHandle>(w.conId) == window) return std::move(w);
  return failf("sway has no window {}", window);
}

// For any listing other than complete, state and outer keep their defaults; titles are moved out
// of the temporary list.
Result<std::vector<ListedWindow>> SwayDesktop::listWindows(WindowListing listing) {
  auto all = windows();
  if (!all) return std::unexpected(all.error());
  std::vector<ListedWindow> listed;
  listed.reserve(all->size());
  for (auto& w : *all) {
    ListedWindow item;
    item.handle = static_cast<WindowHandle>(w.conId);
    item.title = std::move(w.title);
    item.pid = w.pid;
    if (listing == WindowListing::complete) {
      item.state = stateOf(w);
      item.outer = w.rect;
    }
    listed.push_back(std::move(item));
  }
  return listed;
}

// Gives 0 both when the tree cannot be read and when the window is not in it.
ProcessId SwayDesktop::windowOwner(WindowHandle window) {
  auto w = findWindow(window);
  return w ? w->pid : 0;
}

Result<Rect> SwayDesktop::outerRectangle(WindowHandle window) {
  auto w = findWindow(window);
  if (!w) return std::unexpected(w.error());
  return w->rect;
}

// Polls until the rectangle equals the request or 150 ms pass; a program that answers an 800x600
// request with 640x480 gets the same command a second time, after which nothing is checked again.
Result<void> SwayDesktop::place(WindowHandle window, const Rect& outer) {
  std::string command = placeCommand(static_cast<int64_t>(window), outer);
  if (auto placed = client_.runCommand(command); !placed)
    return failWrap(fmt::format("sway did not place window {}", window), placed.error());
  auto deadline = std::chrono::steady_clock::now() + sizeSettleLimit;
  for (;;) {
    auto rect = outerRectangle(window);
    if (!rect) return std::unexpected(rect.error());
    if (*rect == outer) return {};
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(sizeSettlePoll);
  }
  // The program committed a size of its own after the first resize; a second one sticks.
  if (auto placed = client_.runCommand(command); !placed)
    return failWrap(fmt::format("sway did not place window {}", window), placed.error());
  return {};
}

// Best effort: every command's error is ignored. A scratchpad window is only shown, and fullscreen
// is left before the workspace is checked.
void SwayDesktop::restore(WindowHandle window) {
  auto w = findWindow(window);
  if (!w) return;
  auto conId = static_cast<int64_t>(window);
  if (w->inScratchpad) {
    (void)client_.runCommand(showFromScratchpadCommand(conId));
    return;
  }
  if (w->fullscreen) (void)client_.runCommand(leaveFullscreenCommand(conId));
  if (w->onVisibleWorkspace) return;
  // Brought to the workspace in view, as a window is brought to the current desktop on X11.
  auto current = focusedWorkspaceNumber();
  // The move needs both a readable workspace list and a focused workspace; otherwise the window is
  // only focused.
  if (current && *current)
    (void)client_.runCommand(moveToWorkspaceCommand(conId, **current));
  else
    (void)client_.runCommand(focusCommand(conId));
}

// A pid of 0 gives nothing to key the rule on; a refused rule also reports unsupported, so the
// caller places the window once it appears.
AdvancePlacement SwayDesktop::placeInAdvance(const ExpectedWindow& expected, const Rect& outer) {
  if (expected.pid == 0) return AdvancePlacement::unsupported;
  if (!client_.runCommand(placementRuleCommand(expected.pid, outer)))
    return AdvancePlacement::unsupported;
  return AdvancePlacement::arranged;
}

uint64_t SwayDesktop::windowChanges() {
  std::lock_guard lock(changesMu_);
  return changes_;
}

// True once the counter differs from since, false when the limit passes first.
bool SwayDesktop::waitForWindowChange(Clock& /*clock*/, uint64_t since,
                                      std::chrono::nanoseconds limit) {
  // The notices come from the compositor in real time, so waits take real time whatever the
  // clock.
  std::unique_lock lock(changesMu_);
  return changed_.wait_for(lock, limit, [&] { return changes_ != since; });
}

void SwayDesktop::notifyFocusChanges(std::function<void()> onChange) {
  std::lock_guard lock(focusMu_);
  onFocusChange_ = std::move(onChange);
}

Result<std::string> SwayDesktop::executablePath(ProcessId pid) {
  return processExecutablePath(pid);
}

WindowHandle SwayDesktop::foregroundWindow() {
  auto all = windows();
  if (!all) return 0;
  for (const auto& w : *all)
    if (w.focused) return static_cast<WindowHandle>(w.conId);
  return 0;
}

Result<std::vector<RawMonitor>> SwayDesktop::monitors() {
  auto reply = client_.request(MessageType::getOutputs, {});
  if (!reply) return std::unexpected(reply.error());
  return readOutputs(*reply);
}

Result<void> SwayDesktop::restoreDisplaySettings() {
  // Output modes belong to the compositor's configuration; nothing here changes them.
  return {};
}

Result<std::optional<int64_t>> SwayDesktop::focusedWorkspaceNumber() {
  auto reply = client_.request(MessageType::getWorkspaces, {});
  if (!reply) return std::unexpected(reply.error());
  return readFocusedWorkspaceNumber(*reply);
}

// target counts desktops with 1 as the current one, so target 3 from workspace 5 shows workspace
// 7, and no focused workspace counts as workspace 1; below 2 nothing happens, above INT32_MAX it
// fails.
Result<void> SwayDesktop::switchVirtualDesktop(int64_t target) {
  if (target < 2) return {};
  if (target > INT32_MAX) return failf("sway has no workspace {} desktops away", target - 1);
  auto current = focusedWorkspaceNumber();
  if (!current) return std::unexpected(current.error());
  return client_.runCommand(showWorkspaceCommand(current->value_or(1) + target - 1));
}

Result<void> SwayDesktop::usePhysicalPixels() {
  // sway gives every window and output in logical coordinates, whatever the output's scale, and
  // places by the same coordinates.
  return {};
}

std::string SwayDesktop::placementLimits() {
  return "Windows are placed through sway (i3 IPC socket " + client_.socketPath() +
         "): native Wayland and X11 (XWayland) windows alike; hotkeys are sway key bindings.";
}

}  // namespace vh::os::sway
