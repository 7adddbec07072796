/*
 * Converts between UTF-8 text and filesystem paths through char8_t views, so no locale or code
 * page reinterprets the bytes.
 */
#include "base/utf8_path.h"

namespace vh {

std::filesystem::path pathFromUtf8(std::string_view text) {
  return std::filesystem::path(
      std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string utf8Text(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  // Copies the UTF-8 bytes unchanged into a narrow string.
  return std::string(text.begin(), text.end());
}

}  // namespace vh
