#pragma once
// UTF-8 text of the program to and from the UTF-16 text of the Windows API.

#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.h"

namespace vh::os::win {

// Fails with "invalid argument" for text holding a NUL character, which a NUL-terminated wide
// string cannot carry.
Result<std::wstring> toWide(std::string_view text);
// Invalid UTF-8 becomes U+FFFD; a NUL character is kept.
std::wstring toWideLossy(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string fromWide(std::wstring_view text);

// A path from UTF-8 text. std::filesystem on MinGW reads narrow text in the ANSI code page, so
// paths are always made from wide text.
std::filesystem::path utf8Path(std::string_view text);
// The path as UTF-8 text.
std::string pathText(const std::filesystem::path& path);

}  // namespace vh::os::win
