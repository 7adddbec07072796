/*
 * Turns a Win32 error code into the system's message as UTF-8, trimmed, or "error N" when the
 * system has no text.
 */
#include "os/windows/error_text.h"

#include <fmt/format.h>

#include "os/windows/wide_text.h"

namespace vh::os {

std::string windowsErrorText(DWORD code, HMODULE module) {
  DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                (module ? FORMAT_MESSAGE_FROM_HMODULE : 0);
  wchar_t buffer[512];
  DWORD length = FormatMessageW(flags, module, code, 0, buffer, std::size(buffer), nullptr);
  // Trailing breaks, blanks and periods are dropped, so "Access is denied.\r\n" becomes "Access is
  // denied".
  while (length > 0 && (buffer[length - 1] == L'\n' || buffer[length - 1] == L'\r' ||
                        buffer[length - 1] == L' ' || buffer[length - 1] == L'.'))
    --length;
  if (length == 0) return fmt::format("error {}", code);
  return toUtf8(std::wstring_view(buffer, length));
}

}  // namespace vh::os
