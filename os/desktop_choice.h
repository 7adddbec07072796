#pragma once
// The one place a program picks the desktop it places windows through, from the session it runs
// in, together with the hotkeys that reach that session (an X11 grab reaches nothing in a
// Wayland compositor, which binds keys its own way). Each platform implements it
// (os/linux/desktop_choice.cpp, os/windows/desktop_choice.cpp); the programs and the test host
// build their platform bundle with it.

#include <memory>

#include "os/desktop.h"
#include "os/hotkey_facility.h"

namespace vh::os {

struct ChosenDesktop {
  std::unique_ptr<Desktop> desktop;
  std::unique_ptr<HotkeyFacility> hotkeys;
};

ChosenDesktop chooseDesktop();

}  // namespace vh::os
