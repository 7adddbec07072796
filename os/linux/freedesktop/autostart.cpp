/*
 * Builds, writes or removes the freedesktop autostart entry that launches the program at login.
 * setAutostartEntry either deletes the entry, or renders it with autostartEntry, creates the
 * folder and writes the file atomically. autostartEntryPath picks the location from
 * XDG_CONFIG_HOME or HOME.
 */
#include "os/linux/freedesktop/autostart.h"

#include <cstdlib>
#include <system_error>

#include "base/files.h"

namespace vh::os::freedesktop {

namespace {

// One argument of an Exec key: inside double quotes, the characters " ` $ \ are escaped with a
// backslash; then the value as a whole escapes backslashes again and doubles '%'.
std::string execArgument(const std::string& argument) {
  // Example: /x/$y becomes "/x/\$y" after quoting, then "/x/\\$y" in the file; a % becomes %%.
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string value;
  for (char c : quoted) {
    if (c == '\\')
      value += "\\\\";
    else if (c == '%')
      value += "%%";
    else
      value += c;
  }
  return value;
}

}  // namespace

std::filesystem::path autostartEntryPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  // An empty XDG_CONFIG_HOME counts as unset.
  if (config && *config) {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home ? home : "") / ".config";
  }
  return base / "autostart" / "vornhall.desktop";
}

Result<std::string> autostartEntry(const std::string& executablePath) {
  // A line break would end the Exec value and start a new line of the entry.
  if (executablePath.find_first_of("\r\n") != std::string::npos)
    return fail("the executable path contains a line break");
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Vornhall\n"
         "Exec=" +
         execArgument(executablePath) +
         "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

Result<void> setAutostartEntry(const std::filesystem::path& entryPath, bool enable,
                               const std::string& executablePath) {
  // Removal ignores a missing entry, so disabling twice succeeds.
  if (!enable) {
    std::error_code ec;
    std::filesystem::remove(entryPath, ec);  // a missing entry is not an error
    if (ec) return failWrap("failed to delete autostart entry", Error(ec.message()));
    return {};
  }
  auto entry = autostartEntry(executablePath);
  if (!entry) return failWrap("failed to write autostart entry", entry.error());
  auto made = createDirectories(entryPath.parent_path());
  if (!made) return failWrap("failed to open autostart folder", made.error());
  // The entry is written only after the line-break check passes and the folder exists; any failure
  // before this returns without touching the file.
  auto written = writeFileAtomically(entryPath, *entry);
  if (!written) return failWrap("failed to write autostart entry", written.error());
  return {};
}

}  // namespace vh::os::freedesktop
