// Safe whole-file writing on Windows: the temporary file is written through a stream, then moved
// over the target with the move written through to the disk.

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

#include "base/files.h"
#include "base/files_internal.h"

namespace vh {
namespace fs = std::filesystem;
using files_internal::pathError;

Result<void> writeFileAtomically(const fs::path& path, std::string_view content) {
  fs::path temp = files_internal::temporaryPathBeside(path);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return std::unexpected(pathError("open", temp, errno ? errno : EACCES));
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      fs::remove(temp, ignored);
      return std::unexpected(pathError("write", temp, errno ? errno : EIO));
    }
  }
  if (!MoveFileExW(temp.c_str(), path.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return fail(fmt::format("rename {}: error {}", path.string(), GetLastError()));
  }
  return {};
}

// Windows folders have no permission bits; a new folder inherits its parent's access rules.
void files_internal::setFolderPermissions(const fs::path&) {}

std::FILE* openFile(const fs::path& path, const char* mode) {
  std::wstring wideMode(mode, mode + std::strlen(mode));  // modes are ASCII
  return ::_wfopen(path.c_str(), wideMode.c_str());
}

}  // namespace vh
