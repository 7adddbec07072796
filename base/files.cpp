#include "base/files.h"

#include <cerrno>
#include <limits>
#include <memory>
#include <random>

#include <fmt/format.h>

#include "base/files_internal.h"

namespace vh {
namespace fs = std::filesystem;

namespace files_internal {

Error pathError(std::string_view op, const fs::path& path, int errnum) {
  return Error(fmt::format("{} {}: {}", op, path.string(), systemError(errnum).message()));
}

fs::path temporaryPathBeside(const fs::path& path) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  return path.parent_path() / fmt::format(".{}.{:016x}.tmp", path.filename().string(), random());
}

}  // namespace files_internal

using files_internal::pathError;

Result<std::string> readFileUpTo(const fs::path& path, uint64_t limit) {
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openFile(path, "rb"), &std::fclose);
  if (!file) return std::unexpected(pathError("open", path, errno ? errno : ENOENT));
  // Read in slices until the end or one byte past the limit, so a file at the limit is told
  // from a larger one however its size changes while it is read. A read error (a process's
  // /proc file vanishing, a failing disk) ends the loop with the file's error flag set.
  std::string content;
  char slice[64 * 1024];
  while (content.size() <= limit) {
    size_t got = std::fread(slice, 1, sizeof slice, file.get());
    content.append(slice, got);
    if (got < sizeof slice) break;
  }
  if (std::ferror(file.get())) return std::unexpected(pathError("read", path, errno ? errno : EIO));
  if (content.size() > limit)
    return fail(fmt::format("read {}: larger than {} bytes", path.string(), limit));
  return content;
}

Result<std::string> readWholeFile(const fs::path& path) {
  return readFileUpTo(path, std::numeric_limits<uint64_t>::max() - 1);
}

Result<void> createDirectories(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) return fail(fmt::format("mkdir {}: {}", path.string(), ec.message()));
  files_internal::setFolderPermissions(path);
  return {};
}

}  // namespace vh
