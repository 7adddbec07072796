#include <windows.h>

#include <wincrypt.h>

#include <algorithm>
#include <new>

#include "games/base64_check.h"
#include "games/data_uri.h"

namespace vh::games {

std::string base64Encode(std::string_view bytes) {
  // The encoder takes a DWORD length: encode in slices whose size is a multiple of three, so
  // that padding appears only at the very end.
  constexpr size_t slice = 3 * 1024 * 1024;
  constexpr DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  std::string encoded;
  encoded.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t offset = 0; offset < bytes.size(); offset += slice) {
    auto length = static_cast<DWORD>(std::min(slice, bytes.size() - offset));
    const auto* input = reinterpret_cast<const BYTE*>(bytes.data() + offset);
    // The size asked for first counts the terminating zero; the size written does not.
    DWORD size = 0;
    // The encoder fails only when it cannot allocate, as the string would.
    if (!CryptBinaryToStringA(input, length, flags, nullptr, &size)) throw std::bad_alloc();
    std::string part(size, '\0');
    if (!CryptBinaryToStringA(input, length, flags, part.data(), &size)) throw std::bad_alloc();
    encoded.append(part.data(), size);
  }
  return encoded;
}

std::optional<std::string> base64Decode(std::string_view text) {
  // The system decoder also accepts line breaks and headers: the shared check keeps both
  // platforms to the same strict form.
  if (!isCanonicalBase64(text)) return std::nullopt;
  DWORD size = 0;
  auto length = static_cast<DWORD>(text.size());
  if (!CryptStringToBinaryA(text.data(), length, CRYPT_STRING_BASE64, nullptr, &size, nullptr,
                            nullptr))
    return std::nullopt;
  std::string bytes(size, '\0');
  if (!CryptStringToBinaryA(text.data(), length, CRYPT_STRING_BASE64,
                            reinterpret_cast<BYTE*>(bytes.data()), &size, nullptr, nullptr))
    return std::nullopt;
  bytes.resize(size);
  return bytes;
}

}  // namespace vh::games
