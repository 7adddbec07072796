/*
 * Returns the first placeable window, in listing order, that belongs to the process and fits the
 * title text, or whose title holds that text whoever owns it; case is ignored, and 0 means no
 * window or a failed listing.
 */
#include "base/text.h"
#include "os/desktop.h"

namespace vh::os {

WindowHandle findWindowHandle(Desktop& desktop, ProcessId pid, std::string_view titleMatch) {
  auto windows = desktop.listWindows(WindowListing::placeable);
  if (!windows) return 0;
  std::string match = toLower(titleMatch);
  for (const auto& window : *windows) {
    std::string title = toLower(window.title);
    if (pid != 0 && pid == window.pid) {
      // With no text, any titled window of the process fits.
      bool ownMatch = match.empty() ? !title.empty() : containsText(title, match);
      if (ownMatch) return window.handle;
    }
    if (!match.empty() && !title.empty() && containsText(title, match)) return window.handle;
  }
  return 0;
}

}  // namespace vh::os
