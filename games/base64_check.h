#pragma once
// The strict form both platforms' decoders accept, checked once so that they agree.

#include <string_view>

namespace vh::games {

// Standard alphabet, "=" padding only at the end, a length that is a multiple of four, at most
// 1 GiB of text.
bool isCanonicalBase64(std::string_view text);

}  // namespace vh::games
