#pragma once
// Window titles as X11 stores them, turned into the UTF-8 text the rest of the program expects.

#include <string>
#include <string_view>

namespace vh::os::x11 {

// ISO 8859-1 (the STRING type of WM_NAME) to UTF-8.
std::string latin1ToUtf8(std::string_view text);
// Valid UTF-8 with every malformed byte replaced by U+FFFD, so a title always serialises.
std::string sanitizeUtf8(std::string_view text);

}  // namespace vh::os::x11
