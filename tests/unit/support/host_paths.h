#pragma once
// Absolute paths as the platform under test writes them, so one table of cases serves both:
// "/srv/app" stays as it is on Linux and is "C:\srv\app" on Windows.

#include <algorithm>
#include <string>
#include <string_view>

namespace vh::testing {

inline std::string hostPath(std::string_view slashed) {
#ifdef _WIN32
  std::string path = "C:" + std::string(slashed);
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
#else
  return std::string(slashed);
#endif
}

}  // namespace vh::testing
