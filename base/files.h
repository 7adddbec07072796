#pragma once
// Whole-file reading and safe whole-file writing: a write goes to a temporary file in the same
// folder that is then renamed into place, so a crash or a full disk never leaves a half-written
// document behind.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.h"

namespace vh {

Result<std::string> readWholeFile(const std::filesystem::path& path);

// Reads the whole file, or fails without reading it all when it holds more than `limit` bytes
// ("read PATH: larger than LIMIT bytes").
Result<std::string> readFileUpTo(const std::filesystem::path& path, uint64_t limit);

// Writes the file with permissions 0644 (replacing any previous file) or leaves the previous
// file untouched on failure.
Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view content);

// std::fopen with the path's own characters (a wide name on Windows, where a narrow one is read
// in the code page); null with errno set on failure.
std::FILE* openFile(const std::filesystem::path& path, const char* mode);

// Creates the folder and its parents with permissions 0755.
Result<void> createDirectories(const std::filesystem::path& path);

}  // namespace vh
