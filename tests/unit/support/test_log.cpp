/*
 * Searches a copy of the collected lines for a piece of text.
 */
#include "tests/unit/support/test_log.h"

namespace vh::testing {

int LogCollector::indexOf(const std::string& text) const {
  // lines() returns a copy, so the search runs without holding the lock.
  auto all = lines();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

size_t LogCollector::count(const std::string& text) const {
  size_t n = 0;
  // A line counts once, however often the text occurs in it.
  for (const auto& line : lines())
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace vh::testing
