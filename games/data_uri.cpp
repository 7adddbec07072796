/*
 * Builds and takes apart Base64 data URIs, and holds the strict Base64 check that both platform
 * decoders share.
 */
#include "games/data_uri.h"

#include <algorithm>

#include "games/base64_check.h"

namespace vh::games {

std::string dataUri(std::string_view mimeType, std::string_view bytes) {
  std::string uri = "data:";
  uri.append(mimeType).append(";base64,").append(base64Encode(bytes));
  return uri;
}

std::optional<DataUriContent> decodeDataUri(std::string_view uri) {
  constexpr std::string_view scheme = "data:", marker = ";base64,";
  if (!uri.starts_with(scheme)) return std::nullopt;
  // The first ";base64," is the split point, so the MIME type can never contain it; the text after
  // it must be strict Base64.
  size_t comma = uri.find(marker);
  if (comma == std::string_view::npos) return std::nullopt;
  std::string_view mime = uri.substr(scheme.size(), comma - scheme.size());
  std::string_view text = uri.substr(comma + marker.size());
  auto bytes = base64Decode(text);
  if (!bytes) return std::nullopt;
  return DataUriContent{std::string(mime), std::move(*bytes)};
}

bool isCanonicalBase64(std::string_view text) {
  // Empty text fails, as does text longer than 1 GiB (1u << 30 characters) or a length that is not
  // a multiple of four.
  if (text.empty() || text.size() % 4 != 0 || text.size() > (1u << 30)) return false;
  // At most two trailing "=" are set apart. Any "=" left in the body fails the alphabet test, so
  // "ab=c" and "a===" are both refused.
  size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  std::string_view body = text.substr(0, text.size() - padding);
  return std::ranges::all_of(body, [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
  });
}

}  // namespace vh::games
