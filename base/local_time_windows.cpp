// Calendar time through the C runtime's thread-safe variants (std::localtime shares one result
// between threads).

#include "base/local_time.h"

namespace vh {

std::optional<std::tm> localCalendarTime(std::time_t t) {
  std::tm local{};
  if (localtime_s(&local, &t) != 0) return std::nullopt;
  return local;
}

std::optional<std::tm> utcCalendarTime(std::time_t t) {
  std::tm utc{};
  if (gmtime_s(&utc, &t) != 0) return std::nullopt;
  return utc;
}

}  // namespace vh
