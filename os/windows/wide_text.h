#pragma once
// UTF-8 (the program's text) to UTF-16 (the Win32 wide API's) and back.

#include <string>
#include <string_view>

namespace vh::os {

// Invalid sequences become U+FFFD either way.
std::wstring toWide(std::string_view text);
std::string toUtf8(std::wstring_view text);

// An environment variable's value, read through the wide API and given as UTF-8; empty when the
// variable is not set.
std::string environmentVariable(const wchar_t* name);

}  // namespace vh::os
