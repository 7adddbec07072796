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
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/error.h"
#include "base/list.h"
#include "base/text.h"

namespace vh::json {

using Value = nlohmann::ordered_json;

// Parses the first JSON value of the text; anything after it is ignored.
Result<Value> parseFirst(std::string_view text);

// Serialises with the writing rules; indent false gives the compact one-line form.
std::string write(const Value& value, bool indent = true);

// Deeper nesting than the readers accept (1000 levels), found before parsing so that a hostile
// file cannot exhaust the stack of a recursive parser.
bool nestingTooDeep(std::string_view text);

// The reading rules below are written once for every kind of value they read: json::Value (a
// parsed tree, or a bridge message) and json::Node (a stored document read in one pass,
// base/json_document.h).

// One field of a record: its key and how to read a value into it. A plain function and its
// target rather than a std::function: a record builds its list of fields each time it is read.
template <class V>
struct BasicField {
  std::string_view key;
  void* target;
  Result<void> (*readInto)(void* target, const V& value, const std::string& path);

  Result<void> read(const V& value, const std::string& path) const {
    return readInto(target, value, path);
  }
};
using Field = BasicField<Value>;

// The error for a value of the wrong JSON type.
template <class V>
Error typeError(const V& value, const std::string& path, std::string_view type) {
  std::string kind;
  switch (value.type()) {
    case Value::value_t::string:
      kind = "string";
      break;
    case Value::value_t::boolean:
      kind = "bool";
      break;
    case Value::value_t::array:
      kind = "array";
      break;
    case Value::value_t::object:
      kind = "object";
      break;
    case Value::value_t::null:
      kind = "null";
      break;
    default:
      kind = "number " + value.dump();
  }
  if (path.empty())
    return Error(fmt::format("json: cannot unmarshal {} into value of type {}", kind, type));
  return Error(
      fmt::format("json: cannot unmarshal {} into field \"{}\" of type {}", kind, path, type));
}

// Exact key equality; most keys of a record differ in their length or first letter, which is
// cheaper to look at than to compare whole.
inline bool sameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a == b));
}

// Reads a JSON object into a record's fields by the reading rules. `path` names the record in
// error messages ("" for the document itself).
template <class V>
Result<void> readObject(const V& value, const std::string& path,
                        std::initializer_list<BasicField<V>> fields) {
  if (value.is_null()) return {};
  if (!value.is_object()) return std::unexpected(typeError(value, path, "object"));
  // One buffer for the paths of all fields of the record: the record's path and a dot, then
  // each field's key in turn.
  std::string fieldPath;
  size_t prefix = 0;
  for (const auto& [key, item] : value.items()) {
    const BasicField<V>* match = nullptr;
    for (const auto& f : fields) {
      if (sameKey(f.key, key)) {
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
    if (fieldPath.empty() && !path.empty()) {
      fieldPath.reserve(path.size() + 24);
      fieldPath.append(path).append(1, '.');
      prefix = fieldPath.size();
    }
    fieldPath.resize(prefix);
    fieldPath.append(match->key);
    if (auto r = match->read(item, fieldPath); !r) return r;
  }
  return {};
}

template <class V>
Result<void> readValue(const V& value, std::string& out, const std::string& path) {
  if (value.is_null()) return {};
  if (!value.is_string()) return std::unexpected(typeError(value, path, "string"));
  if constexpr (requires { value.text(); })
    out.assign(value.text());  // straight from the document, without a string in between
  else
    out = value.template get_ref<const std::string&>();
  return {};
}

template <class V, class T>
Result<void> readInteger(const V& value, T& out, const std::string& path, std::string_view type) {
  if (value.is_null()) return {};
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      uint64_t u = value.template get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max()))
        return std::unexpected(typeError(value, path, type));
      out = static_cast<T>(u);
      return {};
    }
    int64_t i = value.template get<int64_t>();
    if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
      return std::unexpected(typeError(value, path, type));
    out = static_cast<T>(i);
    return {};
  }
  // Fractions, exponents and every other type make the document unreadable.
  return std::unexpected(typeError(value, path, type));
}

template <class V>
Result<void> readValue(const V& value, int64_t& out, const std::string& path) {
  return readInteger(value, out, path, "int64");
}
template <class V>
Result<void> readValue(const V& value, int32_t& out, const std::string& path) {
  return readInteger(value, out, path, "int32");
}
template <class V>
Result<void> readValue(const V& value, uint32_t& out, const std::string& path) {
  return readInteger(value, out, path, "uint32");
}

template <class V>
Result<void> readValue(const V& value, bool& out, const std::string& path) {
  if (value.is_null()) return {};
  if (!value.is_boolean()) return std::unexpected(typeError(value, path, "bool"));
  out = value.template get<bool>();
  return {};
}

template <class V>
Result<void> readValue(const V& value, double& out, const std::string& path) {
  if (value.is_null()) return {};
  if (!value.is_number()) return std::unexpected(typeError(value, path, "float64"));
  out = value.template get<double>();
  return {};
}

template <class V, class T>
Result<void> readValue(const V& value, std::optional<T>& out, const std::string& path) {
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

template <class V, class T>
Result<void> readValue(const V& value, List<T>& out, const std::string& path) {
  if (value.is_null()) {
    out.setNull();
    return {};
  }
  if (!value.is_array()) return std::unexpected(typeError(value, path, "array"));
  std::vector<T> items(value.size());  // each read in place
  for (size_t i = 0; i < items.size(); ++i)
    if (auto r = readValue(value[i], items[i], path); !r) return r;
  out = List<T>(std::move(items));
  return {};
}

// A field that reads into `target` with the readValue overload for its type.
template <class V = Value, class T>
BasicField<V> field(std::string_view key, T& target) {
  return BasicField<V>{key, &target, [](void* into, const V& v, const std::string& path) {
                         return readValue(v, *static_cast<T*>(into), path);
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
