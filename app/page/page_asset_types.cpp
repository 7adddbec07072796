/*
 * Chooses a content type by the first extension in a fixed table that the path ends with.
 */
#include <array>
#include <utility>

#include "app/page/page_assets.h"

namespace vh::page {

std::string_view pageAssetType(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".txt", "text/plain; charset=utf-8"},
  }};
  // The match is case-sensitive: "/INDEX.HTML" matches nothing and is served as binary.
  for (const auto& [extension, type] : kTypes) {
    if (path.ends_with(extension)) return type;
  }
  // Paths without a known extension, including an empty path, get the generic binary type.
  return "application/octet-stream";
}

}  // namespace vh::page
