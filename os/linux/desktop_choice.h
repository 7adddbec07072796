#pragma once
// Which desktop a Linux session places windows through. The session is checked in one order,
// one branch per desktop: a compositor that places windows itself comes first (sway by its IPC
// socket, KWin or GNOME Shell by their names on the session bus) once it has a desktop of its
// own, and X11 last.

#include <functional>
#include <memory>

#include "os/desktop_choice.h"

namespace vh::os {

// `getEnvironment` reads one variable of the session; null when it is not set.
ChosenDesktop chooseDesktop(const std::function<const char*(const char*)>& getEnvironment);

}  // namespace vh::os
