/*
 * Builds sway command strings as text only; nothing here talks to sway. Window commands get a
 * [con_id=N] criterion, the placement rule a [pid=N] one, and binding commands carry a combination
 * built from the hotkey's modifiers in the order Mod4, Ctrl, Mod1, Shift, the same order
 * normaliseCombination produces.
 */
#include "os/linux/sway/commands.h"

#include <fmt/format.h>

#include "os/linux/keysym_names.h"

namespace vh::os::sway {
namespace {

// Floating comes first because only floating windows move to an absolute position; an 800x600
// rectangle at (100,50) gives "resize set width 800 px height 600 px, move absolute position 100
// px 50 px".
std::string placementSteps(const Rect& outer) {
  return fmt::format(
      "floating enable, border none, resize set width {} px height {} px, move absolute position "
      "{} px {} px",
      outer.width(), outer.height(), outer.Left, outer.Top);
}

// The steps of a command list are joined by commas, so every step runs under this one criterion.
std::string onWindow(int64_t conId, std::string_view command) {
  return fmt::format("[con_id={}] {}", conId, command);
}

std::string workspaceMove(int64_t workspaceNumber) {
  return fmt::format("move container to workspace number {}", workspaceNumber);
}

}  // namespace

std::string placeCommand(int64_t conId, const Rect& outer) {
  return onWindow(conId, placementSteps(outer));
}

// The workspace move follows the absolute move, so the window ends on the given workspace rather
// than on the one in view at its new position.
std::string placeOnWorkspaceCommand(int64_t conId, const Rect& outer, int64_t workspaceNumber) {
  return onWindow(conId,
                  fmt::format("{}, {}", placementSteps(outer), workspaceMove(workspaceNumber)));
}

std::string placementRuleCommand(ProcessId pid, const Rect& outer) {
  return fmt::format("for_window [pid={}] \"{}\"", pid, placementSteps(outer));
}

std::string showFromScratchpadCommand(int64_t conId) {
  return onWindow(conId, "scratchpad show");
}

std::string leaveFullscreenCommand(int64_t conId) {
  return onWindow(conId, "fullscreen disable");
}

std::string moveToWorkspaceCommand(int64_t conId, int64_t workspaceNumber) {
  return onWindow(conId, workspaceMove(workspaceNumber));
}

std::string stickCommand(int64_t conId) {
  return onWindow(conId, "sticky enable");
}

std::string focusCommand(int64_t conId) {
  return onWindow(conId, "focus");
}

std::string showWorkspaceCommand(int64_t workspaceNumber) {
  return fmt::format("workspace number {}", workspaceNumber);
}

// The modifier order matches normaliseCombination, so Register's comparison against configuration
// bindings holds; an unnamed key gives an empty string, which Register refuses.
std::string bindingCombination(const Hotkey& hotkey) {
  std::string key = keysymName(hotkey.key);
  if (key.empty()) return {};
  std::string combination;
  if (hotkey.modifiers.has(HotkeyModifier::Super)) combination += "Mod4+";
  if (hotkey.modifiers.has(HotkeyModifier::Control)) combination += "Ctrl+";
  if (hotkey.modifiers.has(HotkeyModifier::Alt)) combination += "Mod1+";
  if (hotkey.modifiers.has(HotkeyModifier::Shift)) combination += "Shift+";
  return combination + key;
}

// The bound command is nop followed by the notice; the binding event reports that command, and
// noticePress strips "nop " to find the registration.
std::string bindCommand(const std::string& combination, const std::string& notice) {
  return fmt::format("bindsym --no-warn {} nop {}", combination, notice);
}

std::string unbindCommand(const std::string& combination) {
  return fmt::format("unbindsym {}", combination);
}

}  // namespace vh::os::sway
