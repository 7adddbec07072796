#pragma once
// The command line's texts untranslated: every lookup answers with its English fallback.

#include <string>
#include <string_view>

namespace vh::cli {

inline std::string english(std::string_view, std::string_view fallback) {
  return std::string(fallback);
}

}  // namespace vh::cli
