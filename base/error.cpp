#include "base/error.h"

#include <cstring>

namespace vh {

Error systemError(int errnum) {
  char buffer[256];
  // GNU strerror_r returns the text, which may or may not live in the buffer.
  const char* text = strerror_r(errnum, buffer, sizeof buffer);
  return Error(text);
}

}  // namespace vh
