#include "os/desktop_choice.h"

#include "os/windows/desktop.h"
#include "os/windows/hotkeys.h"

namespace vh::os {

ChosenDesktop chooseDesktop() {
  // Every Windows session places windows through Win32 and takes hotkeys through it.
  return {std::make_unique<WindowsDesktop>(), std::make_unique<WindowsHotkeyFacility>()};
}

}  // namespace vh::os
