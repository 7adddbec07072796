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

}  // namespace vh
