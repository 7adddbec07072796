#include "os/desktop_choice.h"

#include "os/windows/desktop.h"

namespace vh::os {

std::unique_ptr<Desktop> chooseDesktop() {
  // Every Windows session places windows through Win32.
  return std::make_unique<WindowsDesktop>();
}

}  // namespace vh::os
