#pragma once
// The JSON rules every stored document and bridge message follows.
//
// Reading: only the first JSON value of a text is read; keys are matched to fields exactly
// first and otherwise without regard to letter case (a later key overrides an earlier one);
// unknown keys are ignored; null leaves a field as it is; a value of the wrong type or a number
// that does not fit its field (a fraction, or out of range) rejects the whole document.
//
// Writing: keys in the order the record lists them, two-space indent, "<", ">" and "&" written
// as \u003c, \u003e and \u0026 (so a document is safe to embed in a page), never-set lists as null.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/error.h"
#include "base/list.h"

namespace vh::json {

using Value = nlohmann::ordered_json;

// Parses the first JSON value of the text; anything after it is ignored.
Result<Value> parseFirst(std::string_view text);

// Serialises with the writing rules; indent false gives the compact one-line form.
std::string write(const Value& value, bool indent = true);

// One field of a record: its key and how to read a JSON value into it.
struct Field {
  std::string_view key;
  std::function<Result<void>(const Value& value, const std::string& path)> read;
};

// Reads a JSON object into a record's fields by the reading rules. `path` names the record in
// error messages ("" for the document itself).
Result<void> readObject(const Value& value, const std::string& path,
                        std::initializer_list<Field> fields);

Result<void> readValue(const Value& value, std::string& out, const std::string& path);
Result<void> readValue(const Value& value, int64_t& out, const std::string& path);
Result<void> readValue(const Value& value, int32_t& out, const std::string& path);
Result<void> readValue(const Value& value, uint32_t& out, const std::string& path);
Result<void> readValue(const Value& value, bool& out, const std::string& path);
Result<void> readValue(const Value& value, double& out, const std::string& path);

// The error for a value of the wrong JSON type.
Error typeError(const Value& value, const std::string& path, std::string_view type);

template <class T>
Result<void> readValue(const Value& value, std::optional<T>& out, const std::string& path) {
  if (value.is_null()) {
    out.reset();
    return {};
  }
  T item{};
  if (out) item = *out;
  if (auto r = readValue(value, item, path); !r) return r;
  out = std::move(item);
  return {};
}

template <class T>
Result<void> readValue(const Value& value, List<T>& out, const std::string& path) {
  if (value.is_null()) {
    out.setNull();
    return {};
  }
  if (!value.is_array()) return std::unexpected(typeError(value, path, "array"));
  std::vector<T> items;
  items.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    T item{};
    if (auto r = readValue(value[i], item, path); !r) return r;
    items.push_back(std::move(item));
  }
  out = List<T>(std::move(items));
  return {};
}

// A Field that reads into `target` with the readValue overload for its type.
template <class T>
Field field(std::string_view key, T& target) {
  return Field{key, [&target](const Value& v, const std::string& path) {
                 return readValue(v, target, path);
               }};
}

// Writing helpers for records.
template <class T, class ToJson>
Value listValue(const List<T>& list, ToJson toJson) {
  if (list.isNull()) return nullptr;
  Value array = Value::array();
  for (const auto& item : list) array.push_back(toJson(item));
  return array;
}
inline Value listValue(const List<std::string>& list) {
  return listValue(list, [](const std::string& s) { return Value(s); });
}

}  // namespace vh::json
