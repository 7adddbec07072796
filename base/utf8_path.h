#pragma once
// Paths made from and told as UTF-8 text, the program's one encoding. A path built from a
// narrow string reads it in the C locale or the Windows code page under MinGW, which breaks a
// folder named "Zürich" or "Łódź"; every path the program makes from text goes through here.

#include <filesystem>
#include <string>
#include <string_view>

namespace vh {

std::filesystem::path pathFromUtf8(std::string_view text);

// The path as UTF-8 text.
std::string utf8Text(const std::filesystem::path& path);

}  // namespace vh
