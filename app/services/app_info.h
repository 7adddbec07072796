#pragma once
// The version and build texts shown in the page's header.

#include <string>
#include <string_view>

#include "base/json.h"
#include "os/processes.h"

namespace vh {

struct AppInfo {
  std::string Version;
  std::string Build;
  // "linux" or "windows", so the page can word its texts for the platform.
  std::string Platform;
  // The folder that holds the workspace files, ending with a separator.
  std::string StorageFolder;
  // The window's frame has its own title bar and buttons (the page hides its own).
  bool WindowTitleBar = false;
};

// "version" and "build", both always written; "platform" and "storage_folder" when set;
// "window_title_bar" when true.
json::Value toJson(const AppInfo& info);

// The version from the embedded project configuration; the build from the revision fixed at
// build time, else the executable's modification time as fourteen digits.
AppInfo GetAppInfo(os::Processes& processes);

// The platform the program is built for: "linux" or "windows".
std::string_view hostPlatform();

// The parts of GetAppInfo, given their sources.
// "info" / "productVersion" of the configuration document, or "0.0.1.1" when absent or empty.
std::string versionFromConfiguration(std::string_view configuration);
// The revision unless it is empty or "Unknown"; then the executable's local modification time
// as YYYYMMDDhhmmss, or the revision unchanged when that cannot be read.
std::string buildText(std::string_view revision, const std::string& executablePath);

}  // namespace vh
