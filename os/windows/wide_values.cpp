/*
 * Refuses text holding a NUL before converting it, so the wide string ends where the text does.
 */
#include "os/windows/wide_values.h"

#include "os/windows/wide_text.h"

namespace vh::os::win {

Result<std::wstring> toWideString(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return fail("invalid argument");
  return toWide(text);
}

}  // namespace vh::os::win
