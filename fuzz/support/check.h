#pragma once
// A property a harness checks beyond "no crash": when it does not hold, the input is reported
// as a finding (libFuzzer saves it as a crash).

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vh::fuzz {

inline void check(bool holds, std::string_view property) {
  if (holds) return;
  std::fprintf(stderr, "property violated: %.*s\n", static_cast<int>(property.size()),
               property.data());
  std::abort();
}

}  // namespace vh::fuzz
