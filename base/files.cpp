#include "base/files.h"

#include <cerrno>
#include <fstream>
#include <limits>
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

Result<void> createDirectories(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) return fail(fmt::format("mkdir {}: {}", path.string(), ec.message()));
  files_internal::setFolderPermissions(path);
  return {};
}

}  // namespace vh
