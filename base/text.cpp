/*
 * Text helpers over UTF-8, built on a strict one-sequence decoder. Case mapping, quoting,
 * trimming, validity checks and UTF-16 counting all use it, and each treats a malformed byte as a
 * one-byte unit that is kept, escaped or counted as one. Case mapping handles ASCII itself and
 * asks the platform for the rest. The file also formats durations, splits paths, renders lists and
 * fills placeholders in a single pass.
 */
#include "base/text.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/letter_case.h"

namespace vh {
namespace {

// Above U+10FFFF, so no valid sequence can decode to it.
constexpr char32_t invalidCodePoint = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at text[i]; returns the code point and its length, or
// invalidCodePoint with length 1 for a malformed byte.
std::pair<char32_t, size_t> decodeUtf8(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) return {c, 1};
  // The lead byte picks the length: 0xC0–0xDF gives two, 0xE0–0xEF three, 0xF0 and above four. A
  // continuation byte (0x80–0xBF) gives 0 and is rejected, and leads above 0xF4 would start values
  // past U+10FFFF.
  size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
  if (length == 0 || c > 0xF4 || i + length > text.size()) return {invalidCodePoint, 1};
  // Keeps the lead byte's payload bits: for length 3 the mask is 0x7F >> 3 = 0x0F, so 0xE2
  // contributes 0x2.
  char32_t cp = c & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {invalidCodePoint, 1};
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Smallest code point each length may encode; anything below it is an overlong form, as C0 80
  // decoding to 0 is. Values above U+10FFFF and surrogates are also rejected.
  static constexpr char32_t smallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < smallestOfLength[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return {invalidCodePoint, 1};
  return {cp, length};
}

}  // namespace

// Picks the form by size band: U+00E9 is below 0x800, so it becomes 0xC0|3 = C3 followed by
// 0x80|0x29 = A9.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

// Control and C1 characters, the soft hyphen, zero-width and direction marks, the line and
// paragraph separators, invisible format characters, the byte-order mark and the interlinear
// annotation marks are not printable, so quote escapes them.
bool isPrintable(char32_t cp) {
  if (cp < 0x20 || cp == 0x7F) return false;
  if (cp >= 0x80 && cp <= 0x9F) return false;
  if (cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) || cp == 0x2028 || cp == 0x2029) return false;
  if ((cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF)
    return false;
  if (cp >= 0xFFF9 && cp <= 0xFFFB) return false;
  return true;
}

char32_t mapCase(char32_t cp, bool upper) {
  // ASCII letters differ from their other case by 32 ('a' is 0x61, 'A' is 0x41); the rest of ASCII
  // returns unchanged without a platform call.
  if (cp < 0x80) {
    if (upper && cp >= 'a' && cp <= 'z') return cp - 32;
    if (!upper && cp >= 'A' && cp <= 'Z') return cp + 32;
    return cp;
  }
  return mapLetterCase(cp, upper);
}

std::string mapText(std::string_view text, bool upper) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto [cp, length] = decodeUtf8(text, i);
    // A malformed byte is copied as it is, so mapping neither repairs nor drops invalid input.
    if (cp == invalidCodePoint)
      out += text[i];
    else
      appendUtf8(out, mapCase(cp, upper));
    i += length;
  }
  return out;
}

bool isSpace(char32_t cp) {
  return cp == ' ' || (cp >= '\t' && cp <= '\r') || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

}  // namespace

std::string quote(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    auto [cp, length] = decodeUtf8(text, i);
    if (cp == invalidCodePoint) {
      out += fmt::format("\\x{:02x}", static_cast<unsigned char>(text[i]));
    } else if (cp == '"' || cp == '\\') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (isPrintable(cp)) {
      out.append(text.substr(i, length));
    } else {
      switch (cp) {
        case '\a':
          out += "\\a";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\v':
          out += "\\v";
          break;
        default:
          if (cp < 0x80)
            out += fmt::format("\\x{:02x}", static_cast<unsigned>(cp));
          else if (cp < 0x10000)
            out += fmt::format("\\u{:04x}", static_cast<unsigned>(cp));
          else
            out += fmt::format("\\U{:08x}", static_cast<unsigned>(cp));
      }
    }
    i += length;
  }
  out += '"';
  return out;
}

// Joins the items with single spaces inside brackets: {"a", "b"} gives "[a b]", and an empty list
// gives "[]".
std::string listText(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ' ';
    out += items[i];
  }
  return out + "]";
}

std::string listText(const std::vector<Error>& errors) {
  std::vector<std::string> texts;
  texts.reserve(errors.size());
  for (const auto& e : errors) texts.push_back(e.message());
  return listText(texts);
}

namespace {

// Writes v / 10^precision with trailing fractional zeros removed ("1.5", "2", "0.25").
std::string decimalText(uint64_t v, int precision) {
  uint64_t scale = 1;
  for (int i = 0; i < precision; ++i) scale *= 10;
  std::string out = fmt::format("{}", v / scale);
  uint64_t fraction = v % scale;
  if (fraction) {
    // Pads the fraction to precision digits before dropping trailing zeros: v = 1500 with
    // precision 3 gives fraction 500, then digits "500", then "5", so the result is "1.5".
    std::string digits = fmt::format("{:0{}}", fraction, precision);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    out += '.' + digits;
  }
  return out;
}

}  // namespace

std::string durationText(std::chrono::nanoseconds d) {
  int64_t ns = d.count();
  if (ns == 0) return "0s";
  std::string sign = ns < 0 ? "-" : "";
  // Negating in unsigned arithmetic keeps the smallest int64 value from overflowing.
  uint64_t u = ns < 0 ? uint64_t(0) - static_cast<uint64_t>(ns) : static_cast<uint64_t>(ns);
  if (u < 1000) return sign + fmt::format("{}ns", u);
  if (u < 1000'000) return sign + decimalText(u, 3) + "µs";
  if (u < 1000'000'000) return sign + decimalText(u, 6) + "ms";
  // Seconds and above: hours, minutes and seconds like "1h2m3.5s".
  uint64_t totalSeconds = u / 1000'000'000;
  uint64_t nanos = u % 1000'000'000;
  // For 3723.5 s: 3723 whole seconds gives 1h, 62 % 60 = 2m and 3.5s, so "1h2m3.5s". Minutes are
  // printed whenever hours are, even when zero, as in "1h0m5s".
  uint64_t hours = totalSeconds / 3600, minutes = totalSeconds / 60 % 60,
           seconds = totalSeconds % 60;
  std::string out = sign;
  if (hours) out += fmt::format("{}h", hours);
  if (hours || minutes) out += fmt::format("{}m", minutes);
  out += decimalText(seconds * 1000'000'000 + nanos, 9) + "s";
  return out;
}

std::string toLower(std::string_view text) {
  return mapText(text, false);
}
std::string toUpper(std::string_view text) {
  return mapText(text, true);
}

std::string_view trimSpace(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    auto [cp, length] = decodeUtf8(text, begin);
    if (cp == invalidCodePoint || !isSpace(cp)) break;
    begin += length;
  }
  size_t end = text.size();
  // Steps back over continuation bytes to the start of a sequence, never past begin. A sequence
  // that does not end exactly at end, or is invalid, stops the trim.
  while (end > begin) {
    // Step back to the start of the last character.
    size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    auto [cp, length] = decodeUtf8(text, start);
    if (cp == invalidCodePoint || start + length != end || !isSpace(cp)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::string trimSpaceAndQuotes(std::string_view text) {
  std::string_view t = trimSpace(text);
  // Strips every leading and trailing quote of either kind, paired or not, after the spaces: "'
  // x'" gives "  x", so spaces inside the quotes stay.
  auto isQuote = [](char c) { return c == '"' || c == '\''; };
  while (!t.empty() && isQuote(t.front())) t.remove_prefix(1);
  while (!t.empty() && isQuote(t.back())) t.remove_suffix(1);
  return std::string(t);
}

std::string_view fileNameOf(std::string_view path) {
  size_t pos = path.find_last_of("/\\");
  return pos == std::string_view::npos ? path : path.substr(pos + 1);
}

std::string directoryOf(std::string_view path) {
  size_t pos = path.find_last_of("/\\");
  // A bare name lies in "." (the current directory). When the only separator is the first byte,
  // the root is kept, so "/a" gives "/".
  if (pos == std::string_view::npos) return ".";
  if (pos == 0) return std::string(path.substr(0, 1));
  return std::string(path.substr(0, pos));
}

bool containsText(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}
bool startsWith(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix);
}
bool endsWith(std::string_view text, std::string_view suffix) {
  return text.ends_with(suffix);
}

bool equalFold(std::string_view a, std::string_view b) {
  return toLower(a) == toLower(b);
}

size_t validUtf8Prefix(std::string_view text) {
  if (text.empty()) return 0;
  auto [cp, length] = decodeUtf8(text, 0);
  return cp == invalidCodePoint ? 0 : length;
}

size_t utf16Length(std::string_view text) {
  size_t units = 0;
  for (size_t i = 0; i < text.size();) {
    auto [cp, length] = decodeUtf8(text, i);
    // Code points past U+FFFF need a surrogate pair; a malformed byte counts as one unit.
    units += (cp != invalidCodePoint && cp >= 0x10000) ? 2 : 1;
    i += length;
  }
  return units;
}

std::string truncateUtf16(std::string_view text, size_t units) {
  size_t used = 0, i = 0;
  while (i < text.size()) {
    auto [cp, length] = decodeUtf8(text, i);
    size_t need = (cp != invalidCodePoint && cp >= 0x10000) ? 2 : 1;
    // Stops before a character that does not fit whole, so a surrogate pair is never split: with
    // units 1, "a" followed by a four-byte character keeps only "a".
    if (used + need > units) break;
    used += need;
    i += length;
  }
  return std::string(text.substr(0, i));
}

// Replaces each {{name}} with the first entry whose name matches exactly. An unknown name keeps
// its braces, and text after a {{ with no later }} is copied unchanged.
std::string fillPlaceholders(std::string text,
                             const std::vector<std::pair<std::string, std::string>>& values) {
  // One pass over the text: what a value brings in is never read as a placeholder.
  std::string filled;
  size_t at = 0;
  while (at < text.size()) {
    size_t open = text.find("{{", at);
    // Looks for }} only after the {{, so "{{}}" gives the empty name.
    size_t close = open == std::string::npos ? open : text.find("}}", open + 2);
    if (close == std::string::npos) break;
    std::string_view name(text.data() + open + 2, close - open - 2);
    auto value = std::find_if(values.begin(), values.end(),
                              [&](const auto& entry) { return entry.first == name; });
    filled.append(text, at, open - at);
    if (value != values.end()) {
      filled += value->second;
    } else {
      filled.append(text, open, close + 2 - open);
    }
    at = close + 2;
  }
  // Copies what follows the last placeholder, or the whole text when none was found.
  filled.append(text, std::min(at, text.size()));
  return filled;
}

}  // namespace vh
