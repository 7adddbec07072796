#pragma once
// The operations the page may call: name -> handler over the JSON argument array giving a JSON
// result or an error text. The GTK bridge, the test host and the unit tests all go through it.

#include <functional>
#include <map>
#include <string>

#include "base/error.h"
#include "base/json.h"

namespace vh {

using OperationHandler = std::function<Result<json::Value>(const json::Value& arguments)>;
using OperationTable = std::map<std::string, OperationHandler, std::less<>>;

}  // namespace vh
