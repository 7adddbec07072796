#include "base/local_time.h"

namespace vh {

std::optional<std::tm> localCalendarTime(std::time_t t) {
  std::tm local{};
  // std::localtime shares one result between threads; each platform has its own safe variant.
#ifdef _WIN32
  if (localtime_s(&local, &t) != 0) return std::nullopt;
#else
  if (localtime_r(&t, &local) == nullptr) return std::nullopt;
#endif
  return local;
}

std::optional<std::tm> utcCalendarTime(std::time_t t) {
  std::tm utc{};
#ifdef _WIN32
  if (gmtime_s(&utc, &t) != 0) return std::nullopt;
#else
  if (gmtime_r(&t, &utc) == nullptr) return std::nullopt;
#endif
  return utc;
}

}  // namespace vh
