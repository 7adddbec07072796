// The address check of OpenURL, and only the check: nothing is ever opened. An accepted
// address has a scheme of two or more letters and none of the characters the check refuses.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/services/open_url.h"
#include "fuzz/support/check.h"

namespace {

bool hasRefusedByte(std::string_view address) {
  constexpr std::string_view kRefused = ";|`$<>\"'\\{}^ ";
  for (char c : address) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || kRefused.find(c) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view address(reinterpret_cast<const char*>(data), size);
  std::string refusal = vh::addressRefusal(address);
  if (refusal.empty()) {
    vh::fuzz::check(!hasRefusedByte(address), "an accepted address has no refused character");
    size_t colon = address.find(':');
    vh::fuzz::check(colon != std::string_view::npos && colon >= 2,
                    "an accepted address starts with a scheme of two or more characters");
  }
  vh::fuzz::check(vh::addressRefusal(address) == refusal, "the check gives the same answer twice");
  return 0;
}
