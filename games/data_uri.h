#pragma once
// Images handed to the page as data URIs.

#include <string>
#include <string_view>

namespace vh::games {

// Standard alphabet, padded, no line breaks.
std::string base64Encode(std::string_view bytes);

// "data:<mime>;base64,<bytes in Base64>".
std::string dataUri(std::string_view mimeType, std::string_view bytes);

}  // namespace vh::games
