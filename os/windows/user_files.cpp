/*
 * Finds the roaming application-data folder from %APPDATA% and screens relative file names that
 * Windows would not treat as plain files. Screening splits a name on '/' and checks each part.
 * Device names are matched without regard to case, after the extension and any trailing blanks are
 * dropped.
 */
#include "os/windows/user_files.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "base/text.h"

namespace vh::os {
namespace fs = std::filesystem;

namespace {

bool isDeviceName(std::string_view part) {
  static constexpr std::array<std::string_view, 6> devices = {"con", "prn",    "aux",
                                                              "nul", "conin$", "conout$"};
  // Only the text before the first dot counts and case is ignored, so "Nul.json" gives "nul".
  std::string stem = toLower(part.substr(0, part.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (auto device : devices)
    if (stem == device) return true;
  // COM1 to COM9 and LPT1 to LPT9, and their superscript forms ¹ ² ³.
  if (stem.starts_with("com") || stem.starts_with("lpt")) {
    // "com1" leaves "1", a device; "com10" leaves "10", which is none.
    std::string_view digit = std::string_view(stem).substr(3);
    return (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') || digit == "\xc2\xb9" ||
           digit == "\xc2\xb2" || digit == "\xc2\xb3";
  }
  return false;
}

}  // namespace

Result<fs::path> WindowsUserFiles::configDir() {
  wchar_t buffer[MAX_PATH + 1];
  // Gives the length without the terminator when the value fits; otherwise it gives the size
  // needed, which exceeds MAX_PATH.
  DWORD length = GetEnvironmentVariableW(L"APPDATA", buffer, std::size(buffer));
  if (length == 0) return fail("%AppData% is not defined");
  if (length > MAX_PATH) return fail("%AppData% is too long");
  fs::path dir(std::wstring(buffer, length));
  if (!dir.is_absolute()) return fail("path in %AppData% is relative");
  return dir;
}

bool WindowsUserFiles::isUnsafeRelativeName(std::string_view name) {
  if (name.find(':') != std::string_view::npos) return true;
  size_t start = 0;
  // The <= runs one last, empty part after a trailing '/', and runs once for an empty name.
  while (start <= name.size()) {
    size_t end = std::min(name.find('/', start), name.size());
    std::string_view part = name.substr(start, end - start);
    start = end + 1;
    // Empty, "." and ".." parts are passed over here rather than refused.
    if (part.empty() || part == "." || part == "..") continue;
    if (part.back() == '.' || part.back() == ' ' || isDeviceName(part)) return true;
  }
  return false;
}

}  // namespace vh::os
