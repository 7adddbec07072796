#pragma once
// The one place a program picks the desktop it places windows through, from the session it runs
// in. Each platform implements it (os/linux/desktop_choice.cpp, os/windows/desktop_choice.cpp);
// the programs and the test host build their platform bundle with it.

#include <memory>

#include "os/desktop.h"

namespace vh::os {

std::unique_ptr<Desktop> chooseDesktop();

}  // namespace vh::os
