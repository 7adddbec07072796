#include "base/text.h"
#include "os/desktop.h"

namespace vh::os {

Result<std::vector<WindowFacts>> Desktop::listPlaceableWindows() {
  std::vector<WindowFacts> windows;
  auto enumerated = EnumWindows([&](WindowHandle window) {
    if (!IsWindowVisible(window)) return true;
    auto title = GetWindowText(window);
    windows.push_back({window, title ? *title : std::string(), GetWindowThreadProcessId(window)});
    return true;
  });
  if (!enumerated) return std::unexpected(enumerated.error());
  return windows;
}

WindowHandle findWindowHandle(Desktop& desktop, ProcessId pid, std::string_view titleMatch) {
  auto windows = desktop.listPlaceableWindows();
  if (!windows) return 0;
  std::string match = toLower(titleMatch);
  for (const auto& window : *windows) {
    std::string title = toLower(window.title);
    if (pid != 0 && pid == window.pid) {
      bool ownMatch = match.empty() ? !title.empty() : containsText(title, match);
      if (ownMatch) return window.handle;
    }
    if (!match.empty() && !title.empty() && containsText(title, match)) return window.handle;
  }
  return 0;
}

}  // namespace vh::os
