// The readers of settings.json and window_state.json. A file that reads re-writes to a file
// that reads to the same record, and writing that again gives the same bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/config/settings.h"
#include "base/json.h"
#include "fuzz/support/check.h"

namespace {

template <class Decode>
void checkRoundTrip(std::string_view text, Decode decode) {
  auto record = decode(text);
  if (!record) return;
  std::string written = vh::json::write(vh::toJson(*record));
  auto reread = decode(written);
  vh::fuzz::check(reread.has_value(), "a written file reads");
  vh::fuzz::check(*reread == *record, "a written file reads to the same record");
  vh::fuzz::check(vh::json::write(vh::toJson(*reread)) == written,
                  "re-writing gives the same bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  checkRoundTrip(text, vh::decodeSettings);
  checkRoundTrip(text, vh::decodeWindowState);
  return 0;
}
