/*
 * Works out a Battle.net game code from the pipe-separated ".build.info" table beside a game, with
 * a phrase table and the file name as further sources. parseBattleNetGameCode reads the file and
 * has findColumns locate the CDN path, product and active columns by name in the header line.
 * codeOfRow then takes the code from each later line until one gives a code.
 * battleNetCodeFromFolderNames walks the fallback rows in their order, and
 * battleNetCodeFromFileName capitalises the bare file name.
 */
#include "games/battlenet_code.h"

#include <array>
#include <filesystem>
#include <vector>

#include "base/files.h"
#include "base/text.h"

namespace vh::games {
namespace {

// Several spellings of one title map to a single code; any one phrase occurring is enough.
struct FallbackRow {
  std::vector<std::string_view> phrases;
  std::string_view code;
};

// Tested in this order: every longer title stands above a shorter one that it contains.
const std::array<FallbackRow, 15>& fallbackTable() {
  static const std::array<FallbackRow, 15> rows = {{
      {{"cold war", "coldwar", "blackopscoldwar"}, "ZEUS"},
      {{"diablo iv", "diablo4"}, "FEN"},
      {{"overwatch"}, "PRO"},
      {{"starcraft ii", "starcraft 2", "sc2"}, "S2"},
      {{"starcraft"}, "S1"},
      {{"hearthstone"}, "WTCG"},
      {{"heroes of the storm", "hots"}, "HERO"},
      {{"diablo iii", "diablo 3", "d3"}, "D3"},
      {{"warcraft iii", "warcraft 3", "wc3"}, "W3"},
      {{"world of warcraft", "wow"}, "WOW"},
      {{"vanguard"}, "FORE"},
      {{"modern warfare iii", "mw3"}, "LAZR"},
      {{"modern warfare ii", "mw2"}, "AUKS"},
      {{"black ops 4", "bo4", "vipr"}, "VIPR"},
      {{"black ops 6", "bo6"}, "CAT"},
  }};
  return rows;
}

// Always returns at least one part: "a||b" gives "a", "", "b", empty text gives one empty part,
// and a trailing separator gives a trailing empty part.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t pos; (pos = text.find(separator, start)) != std::string_view::npos; start = pos + 1)
    parts.push_back(text.substr(start, pos - start));
  parts.push_back(text.substr(start));
  return parts;
}

// Each index is absent when the header has no column of that name; a name that repeats keeps its
// last position.
struct Columns {
  std::optional<size_t> cdnPath, product, active;
};

// Header columns look like "Product!STRING:0"; the name is the part before the "!".
Columns findColumns(std::string_view header) {
  Columns columns;
  auto names = splitAt(trimSpace(header), '|');
  for (size_t i = 0; i < names.size(); ++i) {
    // Names are compared trimmed and lower-cased, so "Product!STRING:0" and " product " both match
    // "product".
    std::string name = toLower(trimSpace(names[i].substr(0, names[i].find('!'))));
    if (name == "cdn path") columns.cdnPath = i;
    if (name == "product") columns.product = i;
    if (name == "active") columns.active = i;
  }
  return columns;
}

// An absent column, or a row too short to reach it, reads as empty text.
std::string_view fieldAt(const std::vector<std::string_view>& fields,
                         std::optional<size_t> column) {
  if (!column || *column >= fields.size()) return {};
  return trimSpace(fields[*column]);
}

std::optional<std::string> codeOfRow(const Columns& columns, std::string_view line) {
  auto fields = splitAt(line, '|');
  // A row counts as active when the table has no Active column or the row is too short to hold it;
  // otherwise only an exact "1" after trimming does.
  bool active =
      !columns.active || *columns.active >= fields.size() || fieldAt(fields, columns.active) == "1";
  if (!active) return std::nullopt;
  // The product field wins: "wow" gives "WOW". Failing that, the last piece of the CDN path is
  // used, so "tpr/wow" gives "WOW", while a path ending in "/" gives nothing.
  if (auto product = fieldAt(fields, columns.product); !product.empty()) return toUpper(product);
  if (auto cdnPath = fieldAt(fields, columns.cdnPath); !cdnPath.empty()) {
    auto last = splitAt(cdnPath, '/').back();
    if (!last.empty()) return toUpper(last);
  }
  return std::nullopt;
}

}  // namespace

Result<std::string> parseBattleNetGameCode(std::string_view path) {
  // The ".build.info" file is looked for in the folder of the path once it is trimmed and
  // unquoted.
  std::string folder = directoryOf(trimSpaceAndQuotes(path));
  auto content = readWholeFile(std::filesystem::path(folder) / ".build.info");
  if (!content) return std::unexpected(content.error());

  auto lines = splitAt(*content, '\n');
  // A file with no newline at all is refused, even when it holds a header.
  if (lines.size() < 2) return fail("invalid .build.info file: less than 2 lines");
  Columns columns = findColumns(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = trimSpace(lines[i]);
    // Blank lines are skipped, and a row that is inactive or has neither field is passed over for
    // the next one.
    if (line.empty()) continue;
    if (auto code = codeOfRow(columns, line)) return *code;
  }
  return fail("product code not found in .build.info");
}

std::optional<std::string> battleNetCodeFromFolderNames(std::string_view lowerPath) {
  // Rows are tried in table order, and the phrases within a row in theirs, so the first match
  // wins; the phrases are lower case, so the path must be too.
  for (const auto& row : fallbackTable())
    for (auto phrase : row.phrases)
      if (containsText(lowerPath, phrase)) return std::string(row.code);
  return std::nullopt;
}

std::string battleNetCodeFromFileName(std::string_view path) {
  std::string_view name = fileNameOf(path);
  // Removing the suffix only narrows the view: "Wow.EXE" gives "WOW", and a name without ".exe" is
  // capitalised as it stands.
  if (endsWith(toLower(name), ".exe")) name.remove_suffix(4);
  return toUpper(name);
}

}  // namespace vh::games
