#pragma once
// Images handed to the page as data URIs.

#include <optional>
#include <string>
#include <string_view>

namespace vh::games {

// Standard alphabet, padded, no line breaks.
std::string base64Encode(std::string_view bytes);

// The bytes of canonical Base64 (standard alphabet, padded, no line breaks); nothing for any
// other text.
std::optional<std::string> base64Decode(std::string_view text);

// "data:<mime>;base64,<bytes in Base64>".
std::string dataUri(std::string_view mimeType, std::string_view bytes);

struct DataUriContent {
  std::string mimeType;
  std::string bytes;
};

// The content of a "data:<mime>;base64,<bytes>" address; nothing for any other text or for
// Base64 that does not decode.
std::optional<DataUriContent> decodeDataUri(std::string_view uri);

}  // namespace vh::games
