#include "app/page/operation_call.h"

#include <exception>

namespace vh::page {

Result<json::Value> callOperation(const OperationTable& operations, std::string_view name,
                                  const json::Value& arguments) {
  auto found = operations.find(name);
  if (found == operations.end()) return failf("unknown operation {}", name);
  if (!arguments.is_array()) return failf("the arguments of {} must be a JSON array", name);
  // Operations report failures as values; anything thrown is still turned into an answer so a
  // page call never takes the program down.
  try {
    return found->second(arguments);
  } catch (const std::exception& e) {
    return failf("{} failed: {}", name, e.what());
  }
}

std::string resultText(const json::Value& result) {
  return json::write(result, false);
}

}  // namespace vh::page
