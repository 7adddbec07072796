/*
 * Tests a folder path for Windows system-folder names by lower-casing it and searching for
 * substrings.
 */
#include "os/launch_conventions.h"

#include "base/text.h"

namespace vh::os {

bool isWindowsSystemFolder(std::string_view directory) {
  std::string lower = toLower(directory);
  return containsText(lower, "program files") || containsText(lower, "system32");
}

}  // namespace vh::os
