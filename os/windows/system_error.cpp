#include "os/windows/system_error.h"

#include <fmt/format.h>

#include "os/windows/wide_text.h"
#include "os/windows/win32.h"

namespace vh::os::win {

Error windowsError(uint32_t code) {
  wchar_t* buffer = nullptr;
  DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer ? buffer : L"", length);
  if (buffer) ::LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.pop_back();
  if (text.empty()) return Error(fmt::format("Errno {}", code));
  return Error(fromWide(text));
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
