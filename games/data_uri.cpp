#include "games/data_uri.h"

namespace vh::games {

std::string dataUri(std::string_view mimeType, std::string_view bytes) {
  std::string uri = "data:";
  uri.append(mimeType).append(";base64,").append(base64Encode(bytes));
  return uri;
}

std::optional<DataUriContent> decodeDataUri(std::string_view uri) {
  constexpr std::string_view scheme = "data:", marker = ";base64,";
  if (!uri.starts_with(scheme)) return std::nullopt;
  size_t comma = uri.find(marker);
  if (comma == std::string_view::npos) return std::nullopt;
  std::string_view mime = uri.substr(scheme.size(), comma - scheme.size());
  std::string_view text = uri.substr(comma + marker.size());
  if (text.empty() || text.size() % 4 != 0 || text.size() > (1u << 30)) return std::nullopt;
  std::string bytes(text.size() / 4 * 3, '\0');
  int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  // The decoder counts the padding as bytes; drop what the "=" signs stand for.
  size_t padding = static_cast<size_t>(std::count(text.end() - 2, text.end(), '='));
  bytes.resize(static_cast<size_t>(written) - padding);
  return DataUriContent{std::string(mime), std::move(bytes)};
}

}  // namespace vh::games
