#pragma once
// The names of the operations the page may call, as the table binds them; the build writes them
// out for the page's test to compare with the page's own list.

#include <string_view>
#include <vector>

namespace vh {

// In the table's order.
std::vector<std::string_view> operationNames();

}  // namespace vh
