/*
 * Checks the text sent to sway. The commands float, size and move a window either at once by
 * container id, or later through a rule keyed on a process id. The other tests cover how hotkeys
 * become sway key combinations, and how the bindings a configuration already holds are read in
 * that same spelling.
 */
#include "os/linux/sway/commands.h"

#include <gtest/gtest.h>

#include "os/linux/sway/binding_config.h"

namespace vh::os::sway {
namespace {

// The rule's command list is one quoted argument: unquoted, sway would make only its first
// command the rule and run the others at once on whatever has the focus.
TEST(SwayCommands, APlacementRuleKeepsItsWholeCommandListInsideOneQuotedArgument) {
  // The size goes in before the position, and a corner with a negative x such as −1280 reaches
  // sway with its sign.
  std::string rule = placementRuleCommand(4242, Rect::atCorner(-1280, 20, 640, 480));
  EXPECT_EQ(rule,
            "for_window [pid=4242] \"floating enable, border none, resize set width 640 px height "
            "480 px, move absolute position -1280 px 20 px\"");
  // A direct command already names its container, so its list runs unquoted after the criteria.
  EXPECT_EQ(placeCommand(17, Rect::atCorner(5, 6, 7, 8)),
            "[con_id=17] floating enable, border none, resize set width 7 px height 8 px, move "
            "absolute position 5 px 6 px");
}

// Super becomes Mod4, Alt Mod1 and Control Ctrl, letters are lower-cased and Space becomes space.
// A key outside these names, like é, or an empty key gives an empty combination.
TEST(SwayCommands, HotkeysBecomeSwayCombinationsAndKeysSwayLacksAreRefused) {
  struct Case {
    Hotkey hotkey;
    std::string combination;
  };
  const std::vector<Case> cases = {
      {{HotkeyModifier::Super | HotkeyModifier::Shift, "E"}, "Mod4+Shift+e"},
      {{HotkeyModifier::Control | HotkeyModifier::Alt, "4"}, "Ctrl+Mod1+4"},
      {{HotkeyModifier::Alt, "F12"}, "Mod1+F12"},
      {{HotkeyModifier::Control, "Space"}, "Ctrl+space"},
      {{HotkeyModifier::Control, "é"}, ""},
      {{HotkeyModifier::Control, ""}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bindingCombination(c.hotkey), c.combination) << c.hotkey.key;
}

// Comment lines, set lines and bindcode lines give nothing, and leading spaces and options such as
// --release are skipped. Each combination is rewritten into the spelling bindingCombination
// produces, with modifiers in one fixed order. So Shift+Super+E and Control+Alt+4 come out as
// Mod4+Shift+e and Ctrl+Mod1+4.
TEST(SwayBindingConfig, TheConfigurationsBindingsAreFoundWhateverTheirSpelling) {
  auto bound = boundCombinations(
      "# bindsym Mod4+x is a comment\n"
      "set $mod Mod4\n"
      "bindsym Mod4+Return exec foot\n"
      "  bindsym --release --no-repeat Shift+Super+E exit\n"
      "bindsym Control+Alt+4 workspace 4\n"
      "bindcode 36 exec foot\n");
  EXPECT_EQ(bound, (std::vector<std::string>{"Mod4+Return", "Mod4+Shift+e", "Ctrl+Mod1+4"}));
  EXPECT_EQ(normaliseCombination("shift+mod4+E"), "Mod4+Shift+e");
}

}  // namespace
}  // namespace vh::os::sway
