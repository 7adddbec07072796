#pragma once
// The user's locale from the POSIX locale variables, as a BCP 47 style name ("de-DE").

#include <functional>
#include <optional>
#include <string>

#include "base/error.h"

namespace vh::os::freedesktop {

// "de_DE.UTF-8" or "sr_RS@latin" to "de-DE" / "sr-RS"; nothing for "C", "POSIX" or empty.
std::optional<std::string> localeNameFromPosix(const std::string& value);

// The first of LC_ALL, LC_MESSAGES, LANG that is set and not empty decides, as for the C
// library's message catalogues.
Result<std::string> userLocale(const std::function<const char*(const char*)>& getVariable);

}  // namespace vh::os::freedesktop
