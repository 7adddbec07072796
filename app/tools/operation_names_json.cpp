// Writes the names of the operations the page may call as a JSON array to the file named by the
// one argument, for the page's test to compare its bridge's list with.

#include <cstdio>
#include <fstream>

#include "app/core/operations_table.h"
#include "base/json.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.json\n", argv[0]);
    return 2;
  }
  vh::json::Value names = vh::json::Value::array();
  for (std::string_view name : vh::operationNames()) names.push_back(std::string(name));
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << vh::json::write(names, false) << '\n';
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
