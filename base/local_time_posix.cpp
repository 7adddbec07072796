// Calendar time through POSIX's thread-safe variants (std::localtime shares one result between
// threads).

#include "base/local_time.h"

namespace vh {

std::optional<std::tm> localCalendarTime(std::time_t t) {
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return std::nullopt;
  return local;
}

std::optional<std::tm> utcCalendarTime(std::time_t t) {
  std::tm utc{};
  if (gmtime_r(&t, &utc) == nullptr) return std::nullopt;
  return utc;
}

}  // namespace vh
