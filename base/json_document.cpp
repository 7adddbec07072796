/*
 * Reads a JSON text in one recursive-descent pass into a Document's flat arrays and gives typed
 * access to them through Node. Each value is one Entry in entries_, with the root at index 0. A
 * container's children form one contiguous run in items_ or members_, located by its first and
 * count. A string refers either to the source text or, when it held escapes, to the shared
 * decoded_ store. DocumentReader gathers each container's children on pending stacks and copies
 * them out when the container closes, so nested runs never interleave. Any deviation makes
 * Document::parse return nothing.
 */
#include "base/json_document.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/byte_scan.h"
#include "base/text.h"

namespace vh::json {

// Recursive descent over the text; every failure gives up (the general parser then reads it).
class DocumentReader {
 public:
  DocumentReader(Document& document, std::string_view text) : d_(document), text_(text) {
    // The members and items of the containers being read, as deep as records usually nest.
    pendingItems_.reserve(64);
    pendingMembers_.reserve(64);
  }

  // The root is entry 0, which Document::root relies on; text after the first value is left
  // unread.
  bool readFirstValue() {
    skipSpace();
    d_.entries_.emplace_back();  // the root
    return readValue(0, 0);
  }

 private:
  // With depth 0 at the root, a container opens only below depth 1000, so 1000 nested brackets are
  // read and the 1001st fails, matching nestingTooDeep's limit.
  static constexpr int maxDepth = 1000;

  bool atEnd() const { return at_ >= text_.size(); }
  unsigned char peek() const { return static_cast<unsigned char>(text_[at_]); }

  // The lowest set bit of nonSpaceBytes' mask is the offset of the first byte to stop at, and a
  // block with an empty mask is skipped whole. The last partial block goes byte by byte.
  void skipSpace() {
    // Most calls find a value or a separator at once; indentation is skipped in blocks.
    if (atEnd() || static_cast<unsigned char>(text_[at_]) > ' ') return;
    while (text_.size() - at_ >= scanBlock) {
      if (unsigned other = nonSpaceBytes(text_.data() + at_)) {
        at_ += static_cast<size_t>(std::countr_zero(other));
        return;
      }
      at_ += scanBlock;
    }
    while (!atEnd()) {
      char c = text_[at_];
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
      ++at_;
    }
  }

  // Needs the whole word: substr clips at the end of the text, so a text ending in "tru" compares
  // unequal and fails.
  bool literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  // A scalar's type is stored before its literal is checked; on a mismatch the whole parse fails,
  // so the half-written entry is never read. Any byte that starts no other value goes to
  // readNumber, which rejects it.
  bool readValue(uint32_t entry, int depth) {
    if (atEnd()) return false;
    switch (peek()) {
      case '{':
        return depth < maxDepth && readObject(entry, depth + 1);
      case '[':
        return depth < maxDepth && readArray(entry, depth + 1);
      case '"': {
        Document::Text text;
        if (!readString(text)) return false;
        d_.entries_[entry].type = Value::value_t::string;
        d_.entries_[entry].text = text;
        return true;
      }
      case 't':
        d_.entries_[entry].type = Value::value_t::boolean;
        d_.entries_[entry].boolean = true;
        return literal("true");
      case 'f':
        d_.entries_[entry].type = Value::value_t::boolean;
        d_.entries_[entry].boolean = false;
        return literal("false");
      case 'n':
        d_.entries_[entry].type = Value::value_t::null;
        return literal("null");
      default:
        return readNumber(entry);
    }
  }

  // Growing entries_ may move every Entry, so callers hold only indices across this call and take
  // an Entry reference only after their children are read.
  uint32_t newEntry() {
    d_.entries_.emplace_back();
    return static_cast<uint32_t>(d_.entries_.size() - 1);
  }

  // Items are collected above `start` on the shared pending stack, where nested arrays push and
  // pop their own runs, and are copied into items_ only when this array closes, so its items stay
  // contiguous. A trailing comma fails: in "[1,]" the ']' goes to readNumber.
  bool readArray(uint32_t entry, int depth) {
    ++at_;  // [
    size_t start = pendingItems_.size();
    skipSpace();
    if (!atEnd() && peek() == ']') {
      ++at_;
    } else {
      while (true) {
        skipSpace();
        uint32_t item = newEntry();
        if (!readValue(item, depth)) return false;
        pendingItems_.push_back(item);
        skipSpace();
        if (atEnd()) return false;
        char c = text_[at_++];
        if (c == ']') break;
        if (c != ',') return false;
      }
    }
    Document::Entry& e = d_.entries_[entry];
    e.type = Value::value_t::array;
    e.first = static_cast<uint32_t>(d_.items_.size());
    e.count = static_cast<uint32_t>(pendingItems_.size() - start);
    d_.items_.insert(d_.items_.end(), pendingItems_.begin() + static_cast<ptrdiff_t>(start),
                     pendingItems_.end());
    pendingItems_.resize(start);
    return true;
  }

  // Works as readArray does, but with members; each key must be a quoted string followed by ':'.
  bool readObject(uint32_t entry, int depth) {
    ++at_;  // {
    size_t start = pendingMembers_.size();
    skipSpace();
    if (!atEnd() && peek() == '}') {
      ++at_;
    } else {
      while (true) {
        skipSpace();
        if (atEnd() || peek() != '"') return false;
        Document::Text key;
        if (!readString(key)) return false;
        skipSpace();
        if (atEnd() || text_[at_++] != ':') return false;
        skipSpace();
        uint32_t value = newEntry();
        if (!readValue(value, depth)) return false;
        keep(start, Document::Member{key, value});
        skipSpace();
        if (atEnd()) return false;
        char c = text_[at_++];
        if (c == '}') break;
        if (c != ',') return false;
      }
    }
    Document::Entry& e = d_.entries_[entry];
    e.type = Value::value_t::object;
    e.first = static_cast<uint32_t>(d_.members_.size());
    e.count = static_cast<uint32_t>(pendingMembers_.size() - start);
    d_.members_.insert(d_.members_.end(), pendingMembers_.begin() + static_cast<ptrdiff_t>(start),
                       pendingMembers_.end());
    pendingMembers_.resize(start);
    return true;
  }

  // A key given again keeps its first place and takes the new value, as in the general parser.
  void keep(size_t start, Document::Member member) {
    // Only this object's members, from `start`, are searched. For {"a":1,"a":2} one member
    // remains, pointing at the entry for 2, and the entry for 1 is left unreferenced.
    std::string_view key = d_.textOf(member.key);
    for (size_t i = start; i < pendingMembers_.size(); ++i) {
      if (sameKey(d_.textOf(pendingMembers_[i].key), key)) {
        pendingMembers_[i].value = member.value;
        return;
      }
    }
    pendingMembers_.push_back(member);
  }

  // Well-formed UTF-8 only (the general parser's ranges); gives the sequence's length or 0.
  size_t utf8Sequence() const {
    // Bytes past the end read as 0, which no range accepts, so a truncated sequence gives 0.
    auto byte = [&](size_t i) -> unsigned {
      return at_ + i < text_.size() ? static_cast<unsigned char>(text_[at_ + i]) : 0;
    };
    auto inRange = [](unsigned b, unsigned low, unsigned high) { return b >= low && b <= high; };
    unsigned c = byte(0);
    // The ranges exclude overlong forms, the surrogate block (0xED followed by 0xA0 or more) and
    // code points above U+10FFFF; "é", bytes C3 A9, gives 2.
    if (inRange(c, 0xC2, 0xDF)) return inRange(byte(1), 0x80, 0xBF) ? 2 : 0;
    if (c == 0xE0) return inRange(byte(1), 0xA0, 0xBF) && inRange(byte(2), 0x80, 0xBF) ? 3 : 0;
    if (inRange(c, 0xE1, 0xEC) || c == 0xEE || c == 0xEF)
      return inRange(byte(1), 0x80, 0xBF) && inRange(byte(2), 0x80, 0xBF) ? 3 : 0;
    if (c == 0xED) return inRange(byte(1), 0x80, 0x9F) && inRange(byte(2), 0x80, 0xBF) ? 3 : 0;
    if (c == 0xF0)
      return inRange(byte(1), 0x90, 0xBF) && inRange(byte(2), 0x80, 0xBF) &&
                     inRange(byte(3), 0x80, 0xBF)
                 ? 4
                 : 0;
    if (inRange(c, 0xF1, 0xF3))
      return inRange(byte(1), 0x80, 0xBF) && inRange(byte(2), 0x80, 0xBF) &&
                     inRange(byte(3), 0x80, 0xBF)
                 ? 4
                 : 0;
    if (c == 0xF4)
      return inRange(byte(1), 0x80, 0x8F) && inRange(byte(2), 0x80, 0xBF) &&
                     inRange(byte(3), 0x80, 0xBF)
                 ? 4
                 : 0;
    return 0;
  }

  // Consumes four hex digits of either case; "00e9" gives 0xE9. On a bad digit at_ has already
  // moved, and the parse then fails.
  bool readHex4(uint32_t& out) {
    if (text_.size() - at_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      char c = text_[at_++];
      out <<= 4;
      if (c >= '0' && c <= '9')
        out |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        out |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        out |= static_cast<uint32_t>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  bool readEscape(std::string& out) {
    if (atEnd()) return false;
    char c = text_[at_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u': {
        uint32_t cp = 0;
        if (!readHex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate alone
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          uint32_t low = 0;
          if (!literal("\\u") || !readHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        vh::appendUtf8(out, static_cast<char32_t>(cp));
        return true;
      }
      default:
        return false;
    }
  }

  // Bytes a string holds as they are: printable ASCII other than the quote and the backslash.
  static constexpr auto plainBytes = [] {
    // Control bytes and every byte from 0x80 up are not plain, so the byte-by-byte loop stops at
    // them and readStringRest checks them.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
  }();

  // Moves past the bytes a string holds as they are: in blocks while the text has a whole block
  // left, then byte by byte.
  void skipPlainBytes() {
    // The lowest set bit of the block test's mask is the offset of the byte to stop at.
    while (text_.size() - at_ >= scanBlock) {
      if (unsigned special = specialBytes<'"', '\\'>(text_.data() + at_)) {
        at_ += static_cast<size_t>(std::countr_zero(special));
        return;
      }
      at_ += scanBlock;
    }
    while (at_ < text_.size() && plainBytes[static_cast<unsigned char>(text_[at_])]) ++at_;
  }

  // From the opening quote; an escape-free string stays in the source. Most strings are plain
  // bytes up to the closing quote, found here; the rest is read out of line.
  bool readString(Document::Text& text) {
    // Offsets and lengths fit 32 bits because Document::parse refuses longer texts.
    ++at_;  // "
    const size_t begin = at_;
    skipPlainBytes();
    if (!atEnd() && peek() == '"') {
      text = {static_cast<uint32_t>(begin), static_cast<uint32_t>(at_ - begin), false};
      ++at_;
      return true;
    }
    return readStringRest(text, begin);
  }

  // A string that holds escapes or multi-byte sequences, from where they start.
  [[gnu::noinline]] bool readStringRest(Document::Text& text, size_t begin) {
    // `begin` marks the start of the source run not yet copied. A string without escapes stays in
    // the source even when it holds multi-byte sequences; only an escape switches it to decoded_.
    // decodedStart is where this string begins in the shared store, whose earlier bytes belong to
    // strings already read.
    std::string* decoded = nullptr;
    size_t decodedStart = 0;
    while (true) {
      skipPlainBytes();
      if (atEnd()) return false;
      unsigned char c = peek();
      if (c == '"') {
        if (decoded) {
          // The run after the last escape completes the decoded text.
          decoded->append(text_.substr(begin, at_ - begin));
          text = {static_cast<uint32_t>(decodedStart),
                  static_cast<uint32_t>(decoded->size() - decodedStart), true};
        } else {
          text = {static_cast<uint32_t>(begin), static_cast<uint32_t>(at_ - begin), false};
        }
        ++at_;
        return true;
      }
      // Raw control bytes may not appear inside a string; they have to be escaped.
      if (c < 0x20) return false;
      if (c >= 0x80) {
        size_t length = utf8Sequence();
        if (length == 0) return false;
        at_ += length;
        continue;
      }
      // An escape: the string is decoded into the store from here on.
      if (!decoded) {
        // The pointer only marks that decoding has begun; Text keeps offsets, so growth of
        // decoded_ does not invalidate earlier strings.
        decoded = &d_.decoded_;
        decodedStart = decoded->size();
      }
      decoded->append(text_.substr(begin, at_ - begin));
      ++at_;  // backslash
      if (!readEscape(*decoded)) return false;
      begin = at_;
    }
  }

  // True if at least one digit was consumed.
  bool digits() {
    size_t start = at_;
    while (!atEnd() && peek() >= '0' && peek() <= '9') ++at_;
    return at_ > start;
  }

  // Follows JSON number grammar: either a lone 0 or a run starting with a nonzero digit. So "01"
  // reads as 0 and the caller then fails on '1', while "-", "1." and "1e" fail here.
  bool readNumber(uint32_t entry) {
    size_t start = at_;
    bool negative = !atEnd() && peek() == '-';
    if (negative) ++at_;
    if (atEnd()) return false;
    if (peek() == '0') {
      ++at_;
    } else if (peek() >= '1' && peek() <= '9') {
      digits();
    } else {
      return false;
    }
    bool integral = true;
    if (!atEnd() && peek() == '.') {
      ++at_;
      if (!digits()) return false;
      integral = false;
    }
    if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
      ++at_;
      if (!atEnd() && (peek() == '+' || peek() == '-')) ++at_;
      if (!digits()) return false;
      integral = false;
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + at_;
    Document::Entry& e = d_.entries_[entry];
    if (integral) {
      // Integers that do not fit 64 bits become floating point, as in the general parser.
      if (negative) {
        if (auto [end, ec] = std::from_chars(first, last, e.integer); ec == std::errc{}) {
          e.type = Value::value_t::number_integer;
          return true;
        }
      } else if (auto [end, ec] = std::from_chars(first, last, e.unsignedInteger);
                 ec == std::errc{}) {
        e.type = Value::value_t::number_unsigned;
        return true;
      }
    }
    // Fractions, exponents and integers outside 64 bits land here. 18446744073709551616 becomes
    // 1.8446744073709552e19, while "1e400" is rejected by the range or finiteness check.
    auto [end, ec] = std::from_chars(first, last, e.floating);
    if (ec != std::errc{} || end != last || !std::isfinite(e.floating)) return false;
    e.type = Value::value_t::number_float;
    return true;
  }

  Document& d_;
  std::string_view text_;
  // Only moves forward; every read checks it against text_'s size first.
  size_t at_ = 0;
  // Shared by all open containers: each records the stack size when it opens and truncates back to
  // it when it closes.
  std::vector<uint32_t> pendingItems_;
  std::vector<Document::Member> pendingMembers_;
};

std::optional<Document> Document::parse(std::string_view text) {
  // Every offset, length and index is a uint32_t, so longer texts are refused.
  if (text.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  std::optional<Document> document(std::in_place);
  // The Document views the caller's text, which must outlive it and every Node taken from it.
  document->source_ = text;
  // Room for about as many values, members and items as a document of this size holds, so the
  // arrays seldom grow (each growth copies them).
  document->entries_.reserve(text.size() / 16 + 1);
  document->members_.reserve(text.size() / 32 + 1);
  document->items_.reserve(text.size() / 64 + 1);
  document->decoded_.reserve(text.size() / 16);
  DocumentReader reader(*document, text);
  if (!reader.readFirstValue()) return std::nullopt;
  // The general parser refuses deep nesting before parsing, counting from the start of the text
  // until the first value closes. For a container that is the reader's own limit, already
  // applied; after a scalar the count goes on into whatever follows it.
  if (!document->root().is_object() && !document->root().is_array() && nestingTooDeep(text))
    return std::nullopt;
  return document;
}

template <>
std::string Node::get<std::string>() const {
  // Copies the text, whether it lies in the source or in the decoded store.
  return std::string(document_->textOf(document_->entries_[index_].text));
}

template <>
bool Node::get<bool>() const {
  // Reads the union without checking the type; the reading rules check is_boolean first.
  return document_->entries_[index_].boolean;
}

template <>
int64_t Node::get<int64_t>() const {
  // Converts from whichever numeric form the entry holds with a static_cast, as the two
  // conversions below do.
  const Document::Entry& e = document_->entries_[index_];
  if (e.type == value_t::number_unsigned) return static_cast<int64_t>(e.unsignedInteger);
  if (e.type == value_t::number_float) return static_cast<int64_t>(e.floating);
  return e.integer;
}

template <>
uint64_t Node::get<uint64_t>() const {
  const Document::Entry& e = document_->entries_[index_];
  if (e.type == value_t::number_integer) return static_cast<uint64_t>(e.integer);
  if (e.type == value_t::number_float) return static_cast<uint64_t>(e.floating);
  return e.unsignedInteger;
}

template <>
double Node::get<double>() const {
  const Document::Entry& e = document_->entries_[index_];
  if (e.type == value_t::number_integer) return static_cast<double>(e.integer);
  if (e.type == value_t::number_unsigned) return static_cast<double>(e.unsignedInteger);
  return e.floating;
}

// Only numbers are written, through a Value so the digits match the general parser's; typeError
// asks for dump only in its number case. Other types give an empty string.
std::string Node::dump() const {
  switch (type()) {
    case value_t::number_integer:
      return Value(get<int64_t>()).dump();
    case value_t::number_unsigned:
      return Value(get<uint64_t>()).dump();
    case value_t::number_float:
      return Value(get<double>()).dump();
    default:
      return "";
  }
}

// Rebuilds the tree recursively. Members were already deduplicated by keep, so assigning by key
// never overwrites one, and the ordered Value keeps their order.
Value toValue(const Node& node) {
  switch (node.type()) {
    case Value::value_t::boolean:
      return Value(node.get<bool>());
    case Value::value_t::number_integer:
      return Value(node.get<int64_t>());
    case Value::value_t::number_unsigned:
      return Value(node.get<uint64_t>());
    case Value::value_t::number_float:
      return Value(node.get<double>());
    case Value::value_t::string:
      return Value(node.get<std::string>());
    case Value::value_t::array: {
      Value array = Value::array();
      for (size_t i = 0; i < node.size(); ++i) array.push_back(toValue(node[i]));
      return array;
    }
    case Value::value_t::object: {
      Value object = Value::object();
      for (const auto& [key, item] : node.items()) object[std::string(key)] = toValue(item);
      return object;
    }
    default:
      return nullptr;
  }
}

}  // namespace vh::json
