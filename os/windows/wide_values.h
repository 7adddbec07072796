#pragma once
// Text handed to the wide Win32 API where a lossy conversion would change its meaning: strings
// that must not hold a NUL (it would end them early), and paths (std::filesystem on MinGW reads
// narrow text in the ANSI code page, so paths are always made from wide text).

#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.h"

namespace vh::os::win {

// Fails with "invalid argument" for text holding a NUL character.
Result<std::wstring> toWideString(std::string_view text);

std::filesystem::path utf8Path(std::string_view text);
std::string pathText(const std::filesystem::path& path);

}  // namespace vh::os::win
