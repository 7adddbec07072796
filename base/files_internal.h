#pragma once
// What the files written once (files.cpp) and each platform's half (files_posix.cpp,
// files_windows.cpp) share; not for other callers.

#include <filesystem>
#include <string_view>

#include "base/error.h"

namespace vh::files_internal {

// "OP PATH: <errno's text>".
Error pathError(std::string_view op, const std::filesystem::path& path, int errnum);

// A fresh temporary file's path in the folder of `path`: ".NAME.<16 hex digits>.tmp".
std::filesystem::path temporaryPathBeside(const std::filesystem::path& path);

// Gives a folder just made the permissions 0755 where the platform has permission bits.
void setFolderPermissions(const std::filesystem::path& path);

}  // namespace vh::files_internal
