// Safe whole-file writing on Windows: the temporary file is written through a stream, then moved
// over the target with the move written through to the disk. Files are read with every sharing
// right, so a reader never stops a save from replacing the file it reads.

// FileRenameInfoEx and the rename flags (Windows 10 1607 and later) are declared only for them.
#define _WIN32_WINNT 0x0A000002

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "base/files.h"
#include "base/files_internal.h"

namespace vh {
namespace fs = std::filesystem;
using files_internal::pathError;

namespace {

// Replaces `path` by `temp` with POSIX semantics (Windows 10 1809 and later): the name changes
// even while readers hold the old file open, and they keep reading what they opened.
bool renameOverReaders(const fs::path& temp, const fs::path& path) {
  HANDLE handle = CreateFileW(temp.c_str(), DELETE | GENERIC_WRITE | SYNCHRONIZE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  std::wstring target = path.wstring();
  std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
  std::memcpy(info->FileName, target.c_str(), info->FileNameLength);
  FlushFileBuffers(handle);  // the content is on the disk before the name points at it
  bool renamed =
      SetFileInformationByHandle(handle, FileRenameInfoEx, info, static_cast<DWORD>(buffer.size()));
  DWORD error = GetLastError();
  CloseHandle(handle);
  SetLastError(error);
  return renamed;
}

// Older systems refuse to replace a file while anyone holds it open, and another program (a
// virus scanner, an indexer, a backup tool) may hold it for a moment without letting it be
// replaced: the move is tried again for about a second.
bool moveIntoPlace(const fs::path& temp, const fs::path& path) {
  using namespace std::chrono_literals;
  if (renameOverReaders(temp, path)) return true;
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    DWORD error = GetLastError();
    bool held = (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) &&
                !fs::is_directory(path);
    if (!held || attempt == 50) {
      SetLastError(error);
      return false;
    }
    std::this_thread::sleep_for(20ms);
  }
}

int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    default:
      return EIO;
  }
}

// A read-only stream whose handle lets others write, rename and delete the file meanwhile.
std::FILE* openForReading(const fs::path& path, bool binary) {
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = errnoOf(GetLastError());
    return nullptr;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                           _O_RDONLY | (binary ? _O_BINARY : _O_TEXT));
  if (fd == -1) {
    CloseHandle(handle);
    errno = EIO;
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, binary ? "rb" : "r");
  if (!file) _close(fd);
  return file;
}

}  // namespace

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
  if (!moveIntoPlace(temp, path)) {
    DWORD error = GetLastError();
    std::error_code ignored;
    fs::remove(temp, ignored);
    return fail(fmt::format("rename {}: error {}", path.string(), error));
  }
  return {};
}

// Windows folders have no permission bits; a new folder inherits its parent's access rules.
void files_internal::setFolderPermissions(const fs::path&) {}

std::FILE* openFile(const fs::path& path, const char* mode) {
  std::string_view text(mode);
  if (text == "r" || text == "rb") return openForReading(path, text == "rb");
  std::wstring wideMode(mode, mode + std::strlen(mode));  // modes are ASCII
  return ::_wfopen(path.c_str(), wideMode.c_str());
}

}  // namespace vh
