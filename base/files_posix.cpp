// Safe whole-file writing through POSIX descriptors: the temporary file is made with mode 0644,
// synced, then renamed into place.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/files.h"
#include "base/files_internal.h"

namespace vh {
namespace fs = std::filesystem;
using files_internal::pathError;

Result<void> writeFileAtomically(const fs::path& path, std::string_view content) {
  fs::path temp = files_internal::temporaryPathBeside(path);
  // O_EXCL refuses a name that already exists, so a clash with the random name fails instead of
  // writing into another file.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return std::unexpected(pathError("open", temp, errno));
  // Closes and deletes the temporary file, then reports the error under the target path.
  auto abandon = [&](std::string_view op, int errnum) {
    ::close(fd);
    ::unlink(temp.c_str());
    return std::unexpected(pathError(op, path, errnum));
  };
  // The umask may have narrowed the mode; files are always 0644.
  if (::fchmod(fd, 0644) != 0) return abandon("chmod", errno);
  size_t written = 0;
  while (written < content.size()) {
    // write may take only part of the rest. The loop carries on from written, and a call
    // interrupted by a signal is retried.
    ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("write", errno);
    }
    written += static_cast<size_t>(n);
  }
  // The content reaches the disk before the rename points the name at it.
  if (::fsync(fd) != 0) return abandon("sync", errno);
  if (::close(fd) != 0) {
    int errnum = errno;
    ::unlink(temp.c_str());
    return std::unexpected(pathError("close", path, errnum));
  }
  // rename replaces any existing target in one step, so the name always leads to either the old
  // file or the new one.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int errnum = errno;
    ::unlink(temp.c_str());
    return std::unexpected(pathError("rename", path, errnum));
  }
  return {};
}

void files_internal::setFolderPermissions(const fs::path& path) {
  ::chmod(path.c_str(), 0755);
}

// On POSIX the path is already bytes, so fopen takes it directly.
std::FILE* openFile(const fs::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

}  // namespace vh
