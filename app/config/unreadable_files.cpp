/*
 * Moves a stored file that no longer reads as its record to a time-stamped name beside it.
 * keepUnreadableFileAside reads at most judgedSize bytes and asks the caller's predicate whether
 * the text reads. Only when it does not does the function rename the file, picking a free name
 * from asideName plus a counter. A failed rename comes back as an error.
 */
#include "app/config/unreadable_files.h"

#include <system_error>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "base/files.h"
#include "base/local_time.h"
#include "base/utf8_path.h"

namespace vh {
namespace fs = std::filesystem;

namespace {

// Stored files are small; a larger one is not read here, and not judged.
constexpr uint64_t judgedSize = 64u * 1024 * 1024;

}  // namespace

fs::path asideName(const fs::path& path, std::chrono::system_clock::time_point now) {
  // When utcCalendarTime gives no value, a zeroed std::tm is formatted instead.
  std::tm utc = utcCalendarTime(std::chrono::system_clock::to_time_t(now)).value_or(std::tm{});
  return path.parent_path() /
         fmt::format("{}.corrupt-{:%Y%m%dT%H%M%SZ}", path.filename().string(), utc);
}

Result<std::optional<fs::path>> keepUnreadableFileAside(const fs::path& path,
                                                        const ReadsAsRecord& reads,
                                                        const std::function<void(std::string)>& log,
                                                        std::chrono::system_clock::time_point now) {
  auto text = readFileUpTo(path, judgedSize);
  // A file that fails to read, or that reads as its record, is left in place and nothing is
  // returned.
  if (!text || reads(*text)) return std::nullopt;

  // Two in the same second keep both: the later one takes a number.
  fs::path aside = asideName(path, now);
  std::error_code ec;
  // If "x.json.corrupt-20261216T182800Z" is taken, the loop tries "...Z-2", then "...Z-3", and so
  // on.
  for (int n = 2; fs::exists(aside, ec); ++n)
    aside = pathFromUtf8(utf8Text(asideName(path, now)) + fmt::format("-{}", n));
  // The error code form reports a failed rename in ec instead of throwing.
  fs::rename(path, aside, ec);
  if (ec)
    return failWrap("failed to keep unreadable file aside",
                    Error(fmt::format("rename {}: {}", path.string(), ec.message())));
  if (log)
    log(fmt::format("[SYSTEM] {} could not be read; kept aside as {}", path.filename().string(),
                    aside.filename().string()));
  return std::optional<fs::path>(aside);
}

}  // namespace vh
