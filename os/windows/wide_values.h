#pragma once
// Text handed to the wide Win32 API where a lossy conversion would change its meaning: strings
// that must not hold a NUL (it would end them early). Paths are made by base/utf8_path.h.

#include <string>
#include <string_view>

#include "base/error.h"

namespace vh::os::win {

// Fails with "invalid argument" for text holding a NUL character.
Result<std::wstring> toWideString(std::string_view text);

}  // namespace vh::os::win
