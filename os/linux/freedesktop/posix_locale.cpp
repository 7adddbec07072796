/*
 * Turns the POSIX locale variables into a hyphenated locale name, reading them through the getter
 * passed in so that the environment can be replaced.
 */
#include "os/linux/freedesktop/posix_locale.h"

namespace vh::os::freedesktop {

std::optional<std::string> localeNameFromPosix(const std::string& value) {
  // The codeset and modifier are cut off: "sr_RS.UTF-8@latin" keeps "sr_RS".
  std::string name = value.substr(0, value.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;
  for (char& c : name)
    if (c == '_') c = '-';
  return name;
}

Result<std::string> userLocale(const std::function<const char*(const char*)>& getVariable) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getVariable(variable);
    if (!value || !*value) continue;
    if (auto name = localeNameFromPosix(value)) return *name;
    // A set variable that names no language, such as LC_ALL=C, is an error; the search does not
    // fall through to LANG.
    return failf("the user locale {} names no language", value);
  }
  return fail("no user locale is set");
}

}  // namespace vh::os::freedesktop
