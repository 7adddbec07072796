#include "base/files.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>

#include <fmt/format.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vh {
namespace fs = std::filesystem;

namespace {

Error pathError(std::string_view op, const fs::path& path, int errnum) {
  return Error(fmt::format("{} {}: {}", op, path.string(), systemError(errnum).message()));
}

std::string temporaryName(const fs::path& path) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  return fmt::format(".{}.{:016x}.tmp", path.filename().string(), random());
}

}  // namespace

Result<std::string> readFileUpTo(const fs::path& path, uint64_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected(pathError("open", path, errno ? errno : ENOENT));
  // Read in slices until the end or one byte past the limit, so a file at the limit is told
  // from a larger one however its size changes while it is read.
  std::string content;
  char slice[64 * 1024];
  while (in && content.size() <= limit) {
    in.read(slice, sizeof slice);
    content.append(slice, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) return std::unexpected(pathError("read", path, errno ? errno : EIO));
  if (content.size() > limit)
    return fail(fmt::format("read {}: larger than {} bytes", path.string(), limit));
  return content;
}

// Read through the stream, never through its buffer directly: a read error (a process's /proc
// file vanishing, a failing disk) then marks the stream bad instead of throwing.
Result<std::string> readWholeFile(const fs::path& path) {
  return readFileUpTo(path, std::numeric_limits<uint64_t>::max() - 1);
}

#ifdef _WIN32

Result<void> writeFileAtomically(const fs::path& path, std::string_view content) {
  fs::path temp = path.parent_path() / temporaryName(path);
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

#else

Result<void> writeFileAtomically(const fs::path& path, std::string_view content) {
  fs::path temp = path.parent_path() / temporaryName(path);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return std::unexpected(pathError("open", temp, errno));
  auto abandon = [&](std::string_view op, int errnum) {
    ::close(fd);
    ::unlink(temp.c_str());
    return std::unexpected(pathError(op, path, errnum));
  };
  // The umask may have narrowed the mode; files are always 0644.
  if (::fchmod(fd, 0644) != 0) return abandon("chmod", errno);
  size_t written = 0;
  while (written < content.size()) {
    ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("write", errno);
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return abandon("sync", errno);
  if (::close(fd) != 0) {
    int errnum = errno;
    ::unlink(temp.c_str());
    return std::unexpected(pathError("close", path, errnum));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int errnum = errno;
    ::unlink(temp.c_str());
    return std::unexpected(pathError("rename", path, errnum));
  }
  return {};
}

#endif

Result<void> createDirectories(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) return fail(fmt::format("mkdir {}: {}", path.string(), ec.message()));
#ifndef _WIN32
  ::chmod(path.c_str(), 0755);
#endif
  return {};
}

}  // namespace vh
