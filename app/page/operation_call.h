#pragma once
// One call from the page to a bound operation, as the GTK bridge and the test host both make it.

#include <string_view>

#include "app/core/bound_operations.h"

namespace vh::page {

// Runs the named operation with the JSON argument array. An unknown name or arguments that are
// not an array give an error without calling anything.
Result<json::Value> callOperation(const OperationTable& operations, std::string_view name,
                                  const json::Value& arguments);

// The bridge's reply texts: the compact JSON of a result.
std::string resultText(const json::Value& result);

}  // namespace vh::page
