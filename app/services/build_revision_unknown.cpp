// The revision of executables that are not the program (tests, fuzzers, tools): a library
// member the linker takes only when no revision object was linked before it.

#include "app/services/build_revision.h"

namespace vh {

std::string_view buildRevision() {
  return "Unknown";
}

}  // namespace vh
