// Writes the engine's step-type table as JSON to the file named by the one argument, for the
// page's test to compare its own step-type facts with.

#include <cstdio>
#include <fstream>

#include "engine/steps/step_types.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.json\n", argv[0]);
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << vh::json::write(vh::stepTypesJson(), false) << '\n';
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
