/*
 * Checks colourSchemeCommand. It reads the XDG_CURRENT_DESKTOP value, picks the desktop it
 * supports and returns the tool invocation that switches that desktop between dark and light. An
 * unsupported or empty value gives an error that quotes the value, or says it is unset, and lists
 * the supported desktops.
 */
#include "os/linux/freedesktop/colour_scheme.h"

#include <gtest/gtest.h>

namespace vh::os {
namespace {

using Argv = std::vector<std::string>;

// The value is a colon-separated list matched entry by entry in any letter case. For example,
// "ubuntu:GNOME" finds GNOME at its second entry, "kde" still means KDE Plasma, and "X-Cinnamon"
// means Cinnamon. GNOME switches color-scheme, while Cinnamon and MATE switch gtk-theme.
TEST(ColourSchemeCommandTest, EachDesktopUsesItsOwnTool) {
  struct Case {
    std::string currentDesktop;
    bool dark;
    std::string desktop;
    Argv argv;
  };
  const std::vector<Case> cases = {
      {"GNOME",
       true,
       "GNOME",
       {"gsettings", "set", "org.gnome.desktop.interface", "color-scheme", "prefer-dark"}},
      {"ubuntu:GNOME",
       false,
       "GNOME",
       {"gsettings", "set", "org.gnome.desktop.interface", "color-scheme", "default"}},
      {"KDE", true, "KDE Plasma", {"plasma-apply-colorscheme", "BreezeDark"}},
      {"kde", false, "KDE Plasma", {"plasma-apply-colorscheme", "BreezeLight"}},
      {"XFCE",
       true,
       "Xfce",
       {"xfconf-query", "-c", "xsettings", "-p", "/Net/ThemeName", "-s", "Adwaita-dark"}},
      {"X-Cinnamon",
       false,
       "Cinnamon",
       {"gsettings", "set", "org.cinnamon.desktop.interface", "gtk-theme", "Adwaita"}},
      {"MATE",
       true,
       "MATE",
       {"gsettings", "set", "org.mate.interface", "gtk-theme", "Adwaita-dark"}},
      // An unknown first entry does not hide a known later one.
      {"Budgie:GNOME",
       true,
       "GNOME",
       {"gsettings", "set", "org.gnome.desktop.interface", "color-scheme", "prefer-dark"}},
  };
  for (const auto& c : cases) {
    auto command = colourSchemeCommand(c.currentDesktop, c.dark);
    ASSERT_TRUE(command) << c.currentDesktop;
    EXPECT_EQ(command->desktop, c.desktop) << c.currentDesktop;
    // Each supported desktop needs a single run, so the first argv is the whole command.
    ASSERT_EQ(command->runs.size(), 1u) << c.currentDesktop;
    EXPECT_EQ(command->runs.front(), c.argv) << c.currentDesktop;
  }
}

// The message embeds the desktop value in escaped quotes. When the value is empty it says "unset"
// instead.
TEST(ColourSchemeCommandTest, ADesktopWithoutASchemeSettingIsAnError) {
  auto openbox = colourSchemeCommand("openbox", true);
  ASSERT_FALSE(openbox);
  EXPECT_EQ(openbox.error().message(),
            "cannot change the colour scheme on this desktop (XDG_CURRENT_DESKTOP is "
            "\"openbox\"): GNOME, KDE Plasma, Xfce, Cinnamon and MATE are supported");
  auto unset = colourSchemeCommand("", false);
  ASSERT_FALSE(unset);
  EXPECT_NE(unset.error().message().find("(XDG_CURRENT_DESKTOP is unset)"), std::string::npos);
  // A name that only contains a known one is not that desktop.
  EXPECT_FALSE(colourSchemeCommand("NOTGNOME:KDEish", true));
}

}  // namespace
}  // namespace vh::os
