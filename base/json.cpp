#include "base/json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "base/text.h"

namespace vh::json {
namespace {

// Deeper nesting than this is refused before parsing, so a hostile file cannot exhaust the
// stack of the recursive parser.
constexpr int kMaxDepth = 1000;

bool nestingTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return true;
    } else if (c == ']' || c == '}') {
      if (--depth <= 0) return false;  // the first value is complete
    }
  }
  return false;
}

std::string cleanParseMessage(std::string message) {
  // nlohmann prefixes "[json.exception.parse_error.101] "; the reader wants the sentence.
  if (message.starts_with("[json.exception.")) {
    size_t end = message.find("] ");
    if (end != std::string::npos) message.erase(0, end + 2);
  }
  return message;
}

std::string kindOf(const Value& value) {
  switch (value.type()) {
    case Value::value_t::string:
      return "string";
    case Value::value_t::boolean:
      return "bool";
    case Value::value_t::array:
      return "array";
    case Value::value_t::object:
      return "object";
    case Value::value_t::null:
      return "null";
    default:
      return "number " + value.dump();
  }
}

void writeString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '<':
      case '>':
      case '&':
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
        continue;
      default:
        break;
    }
    if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // Multi-byte UTF-8: copy valid sequences, replace invalid bytes with U+FFFD, and escape the
    // line and paragraph separators, which break script embedding.
    size_t length = validUtf8Prefix(text.substr(i));
    if (length == 0) {
      out += "\\ufffd";
      continue;
    }
    std::string_view rest = text.substr(i);
    std::string_view seq = rest.substr(0, length);
    if (seq == "\xE2\x80\xA8")
      out += "\\u2028";
    else if (seq == "\xE2\x80\xA9")
      out += "\\u2029";
    else
      out.append(seq);
    i += length - 1;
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
  bool exponent = magnitude != 0 && (magnitude < 1e-6 || magnitude >= 1e21);
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, f,
                    exponent ? std::chars_format::scientific : std::chars_format::fixed);
  std::string text(buffer, end);
  if (exponent) {
    // "1e-07" -> "1e-7", as JavaScript and most JSON writers print it.
    size_t e = text.find('e');
    if (e != std::string::npos && e + 2 < text.size() && text[e + 2] == '0') text.erase(e + 2, 1);
  }
  out += text;
}

void writeValue(std::string& out, const Value& value, bool indent, int level) {
  auto newline = [&](int l) {
    if (!indent) return;
    out += '\n';
    out.append(static_cast<size_t>(l) * 2, ' ');
  };
  switch (value.type()) {
    case Value::value_t::null:
      out += "null";
      return;
    case Value::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Value::value_t::number_integer:
      out += fmt::format("{}", value.get<int64_t>());
      return;
    case Value::value_t::number_unsigned:
      out += fmt::format("{}", value.get<uint64_t>());
      return;
    case Value::value_t::number_float:
      writeFloat(out, value.get<double>());
      return;
    case Value::value_t::string:
      writeString(out, value.get_ref<const std::string&>());
      return;
    case Value::value_t::array: {
      if (value.empty()) {
        out += "[]";
        return;
      }
      out += '[';
      bool first = true;
      for (const auto& item : value) {
        if (!first) out += ',';
        first = false;
        newline(level + 1);
        writeValue(out, item, indent, level + 1);
      }
      newline(level);
      out += ']';
      return;
    }
    case Value::value_t::object: {
      if (value.empty()) {
        out += "{}";
        return;
      }
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out += ',';
        first = false;
        newline(level + 1);
        writeString(out, key);
        out += indent ? ": " : ":";
        writeValue(out, item, indent, level + 1);
      }
      newline(level);
      out += '}';
      return;
    }
    default:
      out += "null";
      return;
  }
}

template <class T>
Result<void> readInteger(const Value& value, T& out, const std::string& path,
                         std::string_view type) {
  if (value.is_null()) return {};
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      uint64_t u = value.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max()))
        return std::unexpected(typeError(value, path, type));
      out = static_cast<T>(u);
      return {};
    }
    int64_t i = value.get<int64_t>();
    if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
      return std::unexpected(typeError(value, path, type));
    out = static_cast<T>(i);
    return {};
  }
  // Fractions, exponents and every other type make the document unreadable.
  return std::unexpected(typeError(value, path, type));
}

}  // namespace

Error typeError(const Value& value, const std::string& path, std::string_view type) {
  if (path.empty())
    return Error(
        fmt::format("json: cannot unmarshal {} into value of type {}", kindOf(value), type));
  return Error(fmt::format("json: cannot unmarshal {} into field \"{}\" of type {}", kindOf(value),
                           path, type));
}

Result<Value> parseFirst(std::string_view text) {
  if (trimSpace(text).empty()) return fail("unexpected end of JSON input");
  if (nestingTooDeep(text)) return fail("json: nesting too deep");
  try {
    std::istringstream stream{std::string(text)};
    Value value;
    stream >> value;
    return value;
  } catch (const nlohmann::json::exception& e) {
    return fail(cleanParseMessage(e.what()));
  }
}

std::string write(const Value& value, bool indent) {
  std::string out;
  writeValue(out, value, indent, 0);
  return out;
}

Result<void> readObject(const Value& value, const std::string& path,
                        std::initializer_list<Field> fields) {
  if (value.is_null()) return {};
  if (!value.is_object()) return std::unexpected(typeError(value, path, "object"));
  for (const auto& [key, item] : value.items()) {
    const Field* match = nullptr;
    for (const auto& f : fields) {
      if (f.key == key) {
        match = &f;
        break;
      }
    }
    if (!match) {
      for (const auto& f : fields) {
        if (equalFold(f.key, key)) {
          match = &f;
          break;
        }
      }
    }
    if (!match) continue;  // unknown keys are ignored
    std::string fieldPath =
        path.empty() ? std::string(match->key) : path + "." + std::string(match->key);
    if (auto r = match->read(item, fieldPath); !r) return r;
  }
  return {};
}

Result<void> readValue(const Value& value, std::string& out, const std::string& path) {
  if (value.is_null()) return {};
  if (!value.is_string()) return std::unexpected(typeError(value, path, "string"));
  out = value.get<std::string>();
  return {};
}

Result<void> readValue(const Value& value, int64_t& out, const std::string& path) {
  return readInteger(value, out, path, "int64");
}
Result<void> readValue(const Value& value, int32_t& out, const std::string& path) {
  return readInteger(value, out, path, "int32");
}
Result<void> readValue(const Value& value, uint32_t& out, const std::string& path) {
  return readInteger(value, out, path, "uint32");
}

Result<void> readValue(const Value& value, bool& out, const std::string& path) {
  if (value.is_null()) return {};
  if (!value.is_boolean()) return std::unexpected(typeError(value, path, "bool"));
  out = value.get<bool>();
  return {};
}

Result<void> readValue(const Value& value, double& out, const std::string& path) {
  if (value.is_null()) return {};
  if (!value.is_number()) return std::unexpected(typeError(value, path, "float64"));
  out = value.get<double>();
  return {};
}

}  // namespace vh::json
