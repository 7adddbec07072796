// The JSON reading and writing rules and the workspace loader. Beyond not crashing: any JSON
// value re-written by the writing rules reads back to the same text; the one-pass reader reads
// every text it accepts exactly as the general parser does, and a workspace read either way is the
// same record or the same error; and a document that loads and validates re-encodes to a document
// that decodes to the same record and encodes to the same bytes again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/json.h"
#include "base/json_document.h"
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

void checkOnePassReader(std::string_view text) {
  auto document = vh::json::Document::parse(text);
  auto general = vh::json::parseFirst(text);
  if (document) {
    check(general.has_value(), "the general parser accepts what the one-pass reader accepts");
    vh::json::Value read = vh::json::toValue(document->root());
    check(read == *general && read.dump() == general->dump(),
          "the one-pass reader gives the general parser's value");
  }
  // The workspace as the general parser's tree reads it, against decodeWorkspace.
  auto decoded = vh::decodeWorkspace(text);
  if (!general) {
    check(!decoded && decoded.error().message() == general.error().message(),
          "a text the general parser refuses fails to decode with its words");
    return;
  }
  vh::Workspace fromTree;
  auto read = vh::readValue(*general, fromTree, "");
  check(read.has_value() == decoded.has_value(), "both readers accept or refuse the workspace");
  if (!read)
    check(read.error().message() == decoded.error().message(), "both readers refuse it alike");
  else
    check(fromTree == *decoded, "both readers read the same workspace");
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
  checkOnePassReader(text);
  vh::fuzz::writeInput(file, data, size);
  if (auto loaded = vh::LoadWorkspaceFile(file)) checkWorkspaceRoundTrip(*loaded);
  return 0;
}
