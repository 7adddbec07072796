#pragma once
// Rendering the icon of an executable to a PNG file with .NET's System.Drawing, in a hidden
// PowerShell.

#include <string>
#include <string_view>

#include "base/error.h"
#include "os/processes.h"

namespace vh::os::win {

// The one-line command that saves the icon of `executable` as a PNG at `png`.
std::string iconExtractionCommand(std::string_view executable, std::string_view png);

Result<void> extractIcon(Processes& processes, std::string_view executable, std::string_view png);

}  // namespace vh::os::win
