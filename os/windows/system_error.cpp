/*
 * Turns Win32 error codes into Errors carrying the system's message text and gives
 * callWithLastError its clearing and reading of the thread's last-error code; callError and codeOr
 * take a zero code as no code and use their fallback text instead.
 */
#include "os/windows/system_error.h"

#include "os/windows/win32.h"
// After win32.h, which gives windows.h its settings.
#include "os/windows/error_text.h"

namespace vh::os::win {

Error windowsError(uint32_t code) {
  return Error(windowsErrorText(code));
}

void clearLastError() {
  ::SetLastError(0);
}

uint32_t lastError() {
  return ::GetLastError();
}

Error callError(std::string_view context, uint32_t code, std::string_view fallback) {
  if (code == 0) return Error(std::string(fallback));
  return Error::wrap(context, windowsError(code));
}

Error codeOr(uint32_t code, std::string_view fallback) {
  return code ? windowsError(code) : Error(std::string(fallback));
}

}  // namespace vh::os::win
