/*
 * Checks that a bound call's arguments are a JSON array of exactly the expected length; the error
 * text names the operation, and a count of 1 drops the plural "s".
 */
#include "app/core/operation_arguments.h"

namespace vh {

Result<void> checkArgumentCount(std::string_view operation, const json::Value& arguments,
                                size_t count) {
  if (!arguments.is_array())
    return failf("{}: the arguments must be a JSON array, got {}", operation,
                 arguments.type_name());
  if (arguments.size() != count)
    return failf("{} takes {} argument{}, got {}", operation, count, count == 1 ? "" : "s",
                 arguments.size());
  return {};
}

}  // namespace vh
