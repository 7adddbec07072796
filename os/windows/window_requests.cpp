/*
 * Sends position and show requests to a window. When IsHungAppWindow says the window's program is
 * not answering, the asynchronous forms are used instead.
 */
#include "os/windows/window_requests.h"

#include "os/windows/system_error.h"

namespace vh::os::win {

Result<void> setWindowPosition(HWND window, HWND insertAfter, const Rect& rect, UINT flags) {
  // SWP_ASYNCWINDOWPOS posts the request instead of waiting for the window's thread.
  if (::IsHungAppWindow(window)) flags |= SWP_ASYNCWINDOWPOS;
  auto [ok, code] = callWithLastError([&] {
    return ::SetWindowPos(window, insertAfter, rect.Left, rect.Top, rect.width(), rect.height(),
                          flags);
  });
  if (!ok) return std::unexpected(codeOr(code, "SetWindowPos returned false"));
  return {};
}

Result<void> showWindow(HWND window, int command) {
  if (!::IsWindow(window)) return std::unexpected(windowsError(ERROR_INVALID_WINDOW_HANDLE));
  if (::IsHungAppWindow(window))
    ::ShowWindowAsync(window, command);
  else
    ::ShowWindow(window, command);
  // Success means only that the window existed; ShowWindow's own answer is ignored.
  return {};
}

}  // namespace vh::os::win
