/*
 * Builds a one-line PowerShell command that loads System.Drawing, takes an executable's associated
 * icon and saves it as a PNG, with both paths as PowerShell literals, and runs that command.
 */
#include "os/windows/icon_extraction.h"

#include <fmt/format.h>

#include "os/windows/powershell.h"

namespace vh::os::win {

std::string iconExtractionCommand(std::string_view executable, std::string_view png) {
  return fmt::format(
      "Add-Type -AssemblyName System.Drawing; "
      "[System.Drawing.Icon]::ExtractAssociatedIcon({}).ToBitmap().Save({}, "
      "[System.Drawing.Imaging.ImageFormat]::Png)",
      powerShellLiteral(executable), powerShellLiteral(png));
}

Result<void> extractIcon(Processes& processes, std::string_view executable, std::string_view png) {
  return runPowerShell(processes, iconExtractionCommand(executable, png));
}

}  // namespace vh::os::win
