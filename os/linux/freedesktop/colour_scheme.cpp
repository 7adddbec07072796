/*
 * Picks the command that switches the current desktop between its light and dark colour scheme.
 * colourSchemeCommand lowercases the XDG_CURRENT_DESKTOP value and splits it on ':'. It hands each
 * entry in turn to forDesktop and returns the first match. Desktops that only take a GTK theme
 * name get one of the two stock themes from gtkTheme, while GNOME and KDE Plasma set a scheme of
 * their own. When no entry matches, the error quotes the raw value, or says "unset" when it is
 * empty.
 */
#include "os/linux/freedesktop/colour_scheme.h"

#include "base/text.h"

namespace vh::os {
namespace {

using Runs = std::vector<std::vector<std::string>>;

// GTK's built-in Adwaita and Adwaita-dark exist on every GTK 3 desktop, whatever themes the
// distribution adds, so the GTK-themed desktops switch between those two.
std::string gtkTheme(bool dark) {
  return dark ? "Adwaita-dark" : "Adwaita";
}

Result<ColourSchemeCommand> forDesktop(std::string_view name, bool dark) {
  // Ubuntu, Budgie and Pop list "GNOME" after their own name, so it is found there.
  if (name == "gnome" || name == "unity" || name == "gnome-classic" || name == "gnome-flashback")
    return ColourSchemeCommand{"GNOME",
                               {{"gsettings", "set", "org.gnome.desktop.interface", "color-scheme",
                                 dark ? "prefer-dark" : "default"}},
                               "libglib2.0-bin"};
  if (name == "kde")
    return ColourSchemeCommand{"KDE Plasma",
                               {{"plasma-apply-colorscheme", dark ? "BreezeDark" : "BreezeLight"}},
                               "plasma-workspace"};
  if (name == "xfce")
    return ColourSchemeCommand{
        "Xfce",
        {{"xfconf-query", "-c", "xsettings", "-p", "/Net/ThemeName", "-s", gtkTheme(dark)}},
        "xfconf"};
  if (name == "x-cinnamon" || name == "cinnamon")
    return ColourSchemeCommand{
        "Cinnamon",
        {{"gsettings", "set", "org.cinnamon.desktop.interface", "gtk-theme", gtkTheme(dark)}},
        "libglib2.0-bin"};
  if (name == "mate")
    return ColourSchemeCommand{
        "MATE",
        {{"gsettings", "set", "org.mate.interface", "gtk-theme", gtkTheme(dark)}},
        "libglib2.0-bin"};
  // The text of this error is never shown: colourSchemeCommand only tests for failure and moves on
  // to the next entry.
  return fail("unknown");
}

}  // namespace

Result<ColourSchemeCommand> colourSchemeCommand(std::string_view currentDesktop, bool dark) {
  std::string names = toLower(currentDesktop);
  // Lowercasing first lets mixed-case values match the lowercase names. For example,
  // "ubuntu:GNOME" becomes "ubuntu:gnome": "ubuntu" fails and "gnome" matches. An empty value
  // never enters the loop.
  for (std::string_view rest = names; !rest.empty();) {
    size_t colon = rest.find(':');
    std::string_view name = rest.substr(0, colon);
    if (auto command = forDesktop(name, dark)) return command;
    // After the last entry there is no colon, so rest becomes empty and the loop ends. A trailing
    // colon, as in "kde:", leaves an empty rest after "kde" and also ends the loop.
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  std::string shown = currentDesktop.empty() ? std::string("unset") : quote(currentDesktop);
  return failf(
      "cannot change the colour scheme on this desktop (XDG_CURRENT_DESKTOP is {}): GNOME, KDE "
      "Plasma, Xfce, Cinnamon and MATE are supported",
      shown);
}

}  // namespace vh::os
