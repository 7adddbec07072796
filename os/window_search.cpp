#include "base/text.h"
#include "os/desktop.h"

namespace vh::os {

WindowHandle findWindowHandle(Desktop& desktop, ProcessId pid, std::string_view titleMatch) {
  std::string match = toLower(titleMatch);
  WindowHandle found = 0;
  desktop.EnumWindows([&](WindowHandle window) {
    if (!desktop.IsWindowVisible(window)) return true;
    ProcessId owner = desktop.GetWindowThreadProcessId(window);
    auto text = desktop.GetWindowText(window);
    std::string title = text ? toLower(*text) : std::string();
    bool titleMatches = !match.empty() && !title.empty() && containsText(title, match);
    if (pid != 0 && pid == owner) {
      bool ownMatch = match.empty() ? !title.empty() : containsText(title, match);
      if (ownMatch) {
        found = window;
        return false;
      }
    }
    if (titleMatches) {
      found = window;
      return false;
    }
    return true;
  });
  return found;
}

}  // namespace vh::os
