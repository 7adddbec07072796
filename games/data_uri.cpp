#include "games/data_uri.h"

namespace vh::games {

std::string dataUri(std::string_view mimeType, std::string_view bytes) {
  std::string uri = "data:";
  uri.append(mimeType).append(";base64,").append(base64Encode(bytes));
  return uri;
}

}  // namespace vh::games
