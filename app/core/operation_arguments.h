#pragma once
// Decoding a bound call's JSON argument array: the count must match and each argument is read
// by the JSON reading rules into its declared type. Every mismatch is an error text for the
// page, never a crash.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/json.h"

namespace vh {

// Fails unless `arguments` is an array of exactly `count` values.
Result<void> checkArgumentCount(std::string_view operation, const json::Value& arguments,
                                size_t count);

// Reads argument `index` (0-based) into a fresh T.
template <class T>
Result<T> decodeArgument(std::string_view operation, const json::Value& arguments, size_t index) {
  using json::readValue;  // texts, numbers and flags; records are found by their namespace
  T value{};
  if (auto r = readValue(arguments[index], value, ""); !r)
    return failWrap(fmt::format("{}: argument {}", operation, index + 1), r.error());
  return value;
}

// A list as JSON: null when empty (as the page expects of an empty listing).
template <class T>
json::Value listOrNull(const std::vector<T>& items) {
  if (items.empty()) return nullptr;
  json::Value array = json::Value::array();
  for (const T& item : items) array.push_back(toJson(item));
  return array;
}

}  // namespace vh
