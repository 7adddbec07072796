#include "base/json_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/byte_scan.h"
#include "base/text.h"

namespace vh::json {
namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// The escape a single-byte character is written as.
char* writeEscape(char* p, unsigned char c) {
  const char* named = nullptr;
  switch (c) {
    case '"':
      named = "\\\"";
      break;
    case '\\':
      named = "\\\\";
      break;
    case '\n':
      named = "\\n";
      break;
    case '\r':
      named = "\\r";
      break;
    case '\t':
      named = "\\t";
      break;
    default:  // "<", ">", "&" and the other control characters
      const char escape[6] = {'\\', 'u', '0', '0', hexDigits[c >> 4], hexDigits[c & 0xF]};
      std::memcpy(p, escape, sizeof escape);
      return p + sizeof escape;
  }
  p[0] = named[0];
  p[1] = named[1];
  return p + 2;
}

// Copies fewer than scanBlock bytes with a few overlapping moves, rather than a library call.
void copyShort(char* to, const char* from, size_t n) {
  if (n >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

// Longest output of one step of the loop below: "\u00XX" for a byte, "\ufffd" for an invalid
// one, a four-byte sequence, or "\u2028" for a three-byte one.
constexpr size_t maxStepBytes = 6;
// Input bytes quoted per check for room, so that a long string (an icon) asks for a bounded
// amount of room at a time.
constexpr size_t chunkBytes = 1024;

// The shortest form of a float, in `buffer`.
std::string_view floatText(double f, char (&buffer)[64]) {
  if (!std::isfinite(f)) return "null";
  // "-0" would read back as the integer 0 and be written as "0" the next time; JavaScript
  // writes negative zero as 0 as well.
  if (f == 0) return "0";
  double magnitude = std::fabs(f);
  bool exponent = magnitude < 1e-6 || magnitude >= 1e21;
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, f,
                    exponent ? std::chars_format::scientific : std::chars_format::fixed);
  size_t length = static_cast<size_t>(end - buffer);
  std::string_view text(buffer, length);
  size_t e = exponent ? text.find('e') : std::string_view::npos;
  if (e != std::string_view::npos && e + 2 < length && text[e + 2] == '0') {
    // "1e-07" -> "1e-7", as JavaScript and most JSON writers print it.
    std::memmove(buffer + e + 2, buffer + e + 3, length - (e + 3));
    --length;
  }
  return std::string_view(buffer, length);
}

}  // namespace

void Writer::grow(size_t bytes) {
  extend(std::max(out_.size() * 2, used_ + bytes + 256));
}

// Lengthens the buffer without filling it: no byte past used_ is read before it is written.
void Writer::extend(size_t size) {
  out_.resize_and_overwrite(size, [](char*, size_t length) { return length; });
}

void Writer::append(std::string_view text) {
  char* p = room(text.size());
  std::memcpy(p, text.data(), text.size());
  commit(p + text.size());
}

void Writer::quoted(std::string_view text) {
  const char* s = text.data();
  const size_t size = text.size();
  size_t i = 0;
  // Room for the quotes and the first run; each later run asks again (the closing quote
  // always has a byte kept for it).
  char* p = room(2 + std::min(size, chunkBytes) * maxStepBytes);
  *p++ = '"';
  while (i < size) {
    const size_t chunkEnd = std::min(size, i + chunkBytes);
    if (i != 0) {
      commit(p);
      p = room(1 + (chunkEnd - i) * maxStepBytes);
    }
    while (i < chunkEnd) {
      // Plain bytes are copied a block at a time, then up to the byte that needs care.
      if (chunkEnd - i >= scanBlock) {
        std::memcpy(p, s + i, scanBlock);
        unsigned special = specialBytes<'"', '\\', '<', '>', '&'>(s + i);
        if (special == 0) {
          p += scanBlock;
          i += scanBlock;
          continue;
        }
        size_t plain = static_cast<size_t>(std::countr_zero(special));
        p += plain;
        i += plain;
      } else {
        size_t plain = plainPrefix<'"', '\\', '<', '>', '&'>(s + i, chunkEnd - i);
        copyShort(p, s + i, plain);
        p += plain;
        i += plain;
        if (i == chunkEnd) break;
      }
      unsigned char c = static_cast<unsigned char>(s[i]);
      if (c < 0x80) {
        p = writeEscape(p, c);
        ++i;
        continue;
      }
      // Multi-byte UTF-8: copy valid sequences, replace invalid bytes with U+FFFD, and escape
      // the line and paragraph separators, which break script embedding. A sequence may run
      // past the chunk by up to three bytes; the room above covers its output.
      size_t length = validUtf8Prefix(text.substr(i));
      std::string_view sequence = text.substr(i, length);
      if (length == 0) {
        std::memcpy(p, "\\ufffd", 6);
        p += 6;
        length = 1;
      } else if (sequence == "\xE2\x80\xA8") {
        std::memcpy(p, "\\u2028", 6);
        p += 6;
      } else if (sequence == "\xE2\x80\xA9") {
        std::memcpy(p, "\\u2029", 6);
        p += 6;
      } else {
        std::memcpy(p, sequence.data(), length);
        p += length;
      }
      i += length;
    }
  }
  *p++ = '"';
  commit(p);
}

void Writer::newline(size_t level) {
  if (!indent_) return;
  const size_t width = level * 2;
  // Shallow levels copy a fixed block of spaces (a few stores) and keep the part they need.
  static constexpr char spaces[] = "                                ";
  constexpr size_t block = sizeof spaces - 1;
  char* p = room(1 + std::max(width, block));
  *p = '\n';
  if (width <= block)
    std::memcpy(p + 1, spaces, block);
  else
    std::memset(p + 1, ' ', width);
  commit(p + 1 + width);
}

void Writer::separateItem() {
  Frame& frame = frames_.back();
  if (frame.hasItems) {
    char* p = room(1);
    *p = ',';
    commit(p + 1);
  }
  frame.hasItems = true;
  newline(frames_.size());
}

void Writer::beforeValue() {
  if (!frames_.empty() && frames_.back().isArray) separateItem();
}

void Writer::open(char bracket, bool isArray) {
  beforeValue();
  append(std::string_view(&bracket, 1));
  frames_.push_back(Frame{isArray, false});
}

void Writer::close(char bracket) {
  bool hadItems = frames_.back().hasItems;
  frames_.pop_back();
  if (hadItems) newline(frames_.size());
  append(std::string_view(&bracket, 1));
}

void Writer::key(std::string_view name) {
  separateItem();
  quoted(name);
  append(indent_ ? ": " : ":");
}

void Writer::string(std::string_view text) {
  beforeValue();
  quoted(text);
}

void Writer::integer(int64_t number) {
  beforeValue();
  char* p = room(24);
  commit(std::to_chars(p, p + 24, number).ptr);
}

void Writer::unsignedInteger(uint64_t number) {
  beforeValue();
  char* p = room(24);
  commit(std::to_chars(p, p + 24, number).ptr);
}

void Writer::number(double number) {
  beforeValue();
  char buffer[64];
  append(floatText(number, buffer));
}

void Writer::boolean(bool value) {
  beforeValue();
  append(value ? "true" : "false");
}

void Writer::null() {
  beforeValue();
  append("null");
}

}  // namespace vh::json
