#pragma once
// How to install the programs the built-in workspaces and the program's own helpers start, so
// that a missing one is reported with what to do about it.

#include <string>
#include <string_view>

namespace vh::os {

// What to install for the program (a bare name such as "code", or a URL scheme handler such as
// "steam"), or "" for a program we know nothing about.
std::string installHint(std::string_view program);

}  // namespace vh::os
