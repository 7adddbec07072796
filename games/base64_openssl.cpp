#include <openssl/evp.h>

#include <algorithm>

#include "games/base64_check.h"
#include "games/data_uri.h"

namespace vh::games {

std::string base64Encode(std::string_view bytes) {
  // The encoder takes an int length: encode in slices whose size is a multiple of three, so that
  // padding appears only at the very end.
  constexpr size_t slice = 3 * 1024 * 1024;
  std::string encoded;
  encoded.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t offset = 0; offset < bytes.size(); offset += slice) {
    size_t length = std::min(slice, bytes.size() - offset);
    std::string part((length + 2) / 3 * 4 + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(part.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data() + offset),
                                  static_cast<int>(length));
    encoded.append(part.data(), static_cast<size_t>(written));
  }
  return encoded;
}

std::optional<std::string> base64Decode(std::string_view text) {
  if (!isCanonicalBase64(text)) return std::nullopt;
  std::string bytes(text.size() / 4 * 3, '\0');
  int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  // The decoder counts the padding as bytes; drop what the "=" signs stand for.
  size_t padding = static_cast<size_t>(std::count(text.end() - 2, text.end(), '='));
  bytes.resize(static_cast<size_t>(written) - padding);
  return bytes;
}

}  // namespace vh::games
