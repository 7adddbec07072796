#pragma once
// Errors of the Windows API: the system's own message for an error code, and calls that read the
// thread's last-error code around exactly one procedure.

#include <cstdint>
#include <string_view>
#include <utility>

#include "base/error.h"

namespace vh::os::win {

// The system's message for a Win32 error code.
Error windowsError(uint32_t code);

// The last-error code is cleared just before the call and read just after it, so a code left by
// an earlier call is never taken for this call's.
void clearLastError();
uint32_t lastError();

template <class Call>
auto callWithLastError(Call&& call) {
  clearLastError();
  auto result = std::forward<Call>(call)();
  return std::pair{result, lastError()};
}

// A failed call's error: `context: <system message>` for a non-zero code, else `fallback`.
Error callError(std::string_view context, uint32_t code, std::string_view fallback);
// The system's message for a non-zero code, else `fallback`.
Error codeOr(uint32_t code, std::string_view fallback);

}  // namespace vh::os::win
