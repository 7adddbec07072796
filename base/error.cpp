#include "base/error.h"

#include <system_error>

namespace vh {

Error systemError(int errnum) {
  // The standard library gives the C library's text for the number, safely beside other threads
  // on every platform.
  return Error(std::generic_category().message(errnum));
}

}  // namespace vh
