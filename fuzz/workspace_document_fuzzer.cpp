// The JSON reading and writing rules and the workspace loader. Beyond not crashing: any JSON
// value re-written by the writing rules reads back to the same text, and a document that loads
// and validates re-encodes to a document that decodes to the same record and encodes to the
// same bytes again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/json.h"
#include "engine/document/workspace.h"
#include "fuzz/support/check.h"
#include "fuzz/support/temp_folder.h"

namespace {

using vh::fuzz::check;

void checkJsonRewrite(std::string_view text) {
  auto value = vh::json::parseFirst(text);
  if (!value) return;
  std::string written = vh::json::write(*value);
  auto reread = vh::json::parseFirst(written);
  check(reread.has_value(), "the written JSON parses");
  check(vh::json::write(*reread) == written, "re-writing written JSON gives the same text");
}

void checkWorkspaceRoundTrip(const vh::Workspace& loaded) {
  std::string encoded = vh::encodeWorkspace(loaded);
  auto decoded = vh::decodeWorkspace(encoded);
  check(decoded.has_value(), "an encoded workspace decodes");
  check(*decoded == loaded, "an encoded workspace decodes to the same document");
  check(decoded->Validate().has_value(), "an encoded valid workspace still validates");
  check(vh::encodeWorkspace(*decoded) == encoded, "re-encoding gives the same bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const vh::fuzz::TempFolder folder;
  const auto file = folder.path() / "workspace.json";
  std::string_view text(reinterpret_cast<const char*>(data), size);

  checkJsonRewrite(text);
  vh::fuzz::writeInput(file, data, size);
  if (auto loaded = vh::LoadWorkspaceFile(file)) checkWorkspaceRoundTrip(*loaded);
  return 0;
}
