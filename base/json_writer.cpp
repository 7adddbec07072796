#include "base/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>

#include "base/text.h"

namespace vh::json {
namespace {

constexpr char hexDigits[] = "0123456789abcdef";

void writeByteEscape(std::string& out, unsigned char c) {
  char escape[6] = {'\\', 'u', '0', '0', hexDigits[c >> 4], hexDigits[c & 0xF]};
  out.append(escape, sizeof escape);
}

// The bytes a string copies as they are: printable ASCII that needs no escape.
constexpr auto plainBytes = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c)
    plain[c] = c != '"' && c != '\\' && c != '<' && c != '>' && c != '&';
  return plain;
}();

void writeQuoted(std::string& out, std::string_view text) {
  out += '"';
  size_t i = 0;
  while (i < text.size()) {
    // Copy the longest run that needs no escape in one append.
    size_t run = i;
    while (run < text.size() && plainBytes[static_cast<unsigned char>(text[run])]) ++run;
    out.append(text.data() + i, run - i);
    i = run;
    if (i == text.size()) break;
    unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        ++i;
        continue;
      case '\\':
        out += "\\\\";
        ++i;
        continue;
      case '\n':
        out += "\\n";
        ++i;
        continue;
      case '\r':
        out += "\\r";
        ++i;
        continue;
      case '\t':
        out += "\\t";
        ++i;
        continue;
      default:
        break;
    }
    if (c < 0x80) {  // "<", ">", "&" and the other control characters
      writeByteEscape(out, c);
      ++i;
      continue;
    }
    // Multi-byte UTF-8: copy valid sequences, replace invalid bytes with U+FFFD, and escape the
    // line and paragraph separators, which break script embedding.
    std::string_view rest = text.substr(i);
    size_t length = validUtf8Prefix(rest);
    if (length == 0) {
      out += "\\ufffd";
      ++i;
      continue;
    }
    std::string_view sequence = rest.substr(0, length);
    if (sequence == "\xE2\x80\xA8")
      out += "\\u2028";
    else if (sequence == "\xE2\x80\xA9")
      out += "\\u2029";
    else
      out.append(sequence);
    i += length;
  }
  out += '"';
}

void writeFloat(std::string& out, double f) {
  if (!std::isfinite(f)) {
    out += "null";
    return;
  }
  // "-0" would read back as the integer 0 and be written as "0" the next time; JavaScript
  // writes negative zero as 0 as well.
  if (f == 0) {
    out += '0';
    return;
  }
  double magnitude = std::fabs(f);
  bool exponent = magnitude < 1e-6 || magnitude >= 1e21;
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, f,
                    exponent ? std::chars_format::scientific : std::chars_format::fixed);
  std::string_view text(buffer, static_cast<size_t>(end - buffer));
  size_t e = exponent ? text.find('e') : std::string_view::npos;
  if (e != std::string_view::npos && e + 2 < text.size() && text[e + 2] == '0') {
    // "1e-07" -> "1e-7", as JavaScript and most JSON writers print it.
    out.append(text.substr(0, e + 2));
    out.append(text.substr(e + 3));
    return;
  }
  out.append(text);
}

template <class Number>
void writeInteger(std::string& out, Number number) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
  out.append(buffer, static_cast<size_t>(end - buffer));
}

}  // namespace

void Writer::newline(size_t level) {
  if (!indent_) return;
  out_ += '\n';
  out_.append(level * 2, ' ');
}

void Writer::separateItem() {
  Frame& frame = frames_.back();
  if (frame.hasItems) out_ += ',';
  frame.hasItems = true;
  newline(frames_.size());
}

void Writer::beforeValue() {
  if (!frames_.empty() && frames_.back().isArray) separateItem();
}

void Writer::open(char bracket, bool isArray) {
  beforeValue();
  out_ += bracket;
  frames_.push_back(Frame{isArray, false});
}

void Writer::close(char bracket) {
  bool hadItems = frames_.back().hasItems;
  frames_.pop_back();
  if (hadItems) newline(frames_.size());
  out_ += bracket;
}

void Writer::key(std::string_view name) {
  separateItem();
  writeQuoted(out_, name);
  out_ += indent_ ? ": " : ":";
}

void Writer::string(std::string_view text) {
  beforeValue();
  writeQuoted(out_, text);
}

void Writer::integer(int64_t number) {
  beforeValue();
  writeInteger(out_, number);
}

void Writer::unsignedInteger(uint64_t number) {
  beforeValue();
  writeInteger(out_, number);
}

void Writer::number(double number) {
  beforeValue();
  writeFloat(out_, number);
}

void Writer::boolean(bool value) {
  beforeValue();
  out_ += value ? "true" : "false";
}

void Writer::null() {
  beforeValue();
  out_ += "null";
}

}  // namespace vh::json
