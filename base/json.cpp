/*
 * Reads the first JSON value of a text into a Value and writes a Value back out through Writer.
 * parseFirst rejects blank text and over-deep nesting before passing the text to nlohmann's SAX
 * DOM builder in non-strict mode, and turns library exceptions into failures.
 */
#include "base/json.h"

#include <limits>

#include <fmt/format.h>

#include "base/json_writer.h"
#include "base/text.h"

namespace vh::json {
namespace {

// Drops everything through the first "] " after the library's tag; a message without the tag, or
// without that closing bracket, comes back unchanged.
std::string cleanParseMessage(std::string message) {
  // nlohmann prefixes "[json.exception.parse_error.101] "; the reader wants the sentence.
  if (message.starts_with("[json.exception.")) {
    size_t end = message.find("] ");
    if (end != std::string::npos) message.erase(0, end + 2);
  }
  return message;
}

// Walks the tree depth-first in stored order; any type not listed, null included, is written as
// null.
void writeValue(Writer& out, const Value& value) {
  switch (value.type()) {
    case Value::value_t::boolean:
      out.boolean(value.get<bool>());
      return;
    case Value::value_t::number_integer:
      out.integer(value.get<int64_t>());
      return;
    case Value::value_t::number_unsigned:
      out.unsignedInteger(value.get<uint64_t>());
      return;
    case Value::value_t::number_float:
      out.number(value.get<double>());
      return;
    case Value::value_t::string:
      out.string(value.get_ref<const std::string&>());
      return;
    case Value::value_t::array:
      out.beginArray();
      for (const auto& item : value) writeValue(out, item);
      out.endArray();
      return;
    case Value::value_t::object:
      out.beginObject();
      for (const auto& [key, item] : value.items()) {
        out.key(key);
        writeValue(out, item);
      }
      out.endObject();
      return;
    default:
      out.null();
      return;
  }
}

}  // namespace

// Brackets inside strings are not counted. For "[[]]" the depth runs 1, 2, 1, 0 and the scan stops
// there, so text after the first container never counts.
bool nestingTooDeep(std::string_view text) {
  constexpr int maxDepth = 1000;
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
      if (++depth > maxDepth) return true;
    } else if (c == ']' || c == '}') {
      if (--depth <= 0) return false;  // the first value is complete
    }
  }
  return false;
}


Result<Value> parseFirst(std::string_view text) {
  if (trimSpace(text).empty()) return fail("unexpected end of JSON input");
  if (nestingTooDeep(text)) return fail("json: nesting too deep");
  try {
    // Straight from the text (a stream would copy it and read it a character at a time); not
    // strict, so reading stops after the first value.
    Value value;
    // The second argument lets the builder throw on errors, which the catch below turns into a
    // failure.
    nlohmann::detail::json_sax_dom_parser<Value> builder(value, true);
    Value::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                     false);
    return value;
  } catch (const nlohmann::json::exception& e) {
    return fail(cleanParseMessage(e.what()));
  }
}

std::string write(const Value& value, bool indent) {
  Writer out(indent);
  writeValue(out, value);
  return out.take();
}

}  // namespace vh::json
