#pragma once
// Desktop launchers for single workspaces: a freedesktop desktop entry in the user's
// applications folder that runs "<program> activate <id>", with the workspace's game icon
// written beside it when it has one.

#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.h"

namespace vh {

struct LauncherRequest {
  std::string workspaceId;
  std::string workspaceName;
  std::string program;  // the program's executable, run by the launcher
  std::string icon{};   // the workspace's display icon: a data URI, or anything else for none
};

// The name part a workspace id gets in file names: letters, digits and '-' stay, every other
// byte becomes '_' and two hex digits, so different ids never share a file and no id leaves
// the folder or makes an invalid desktop-file id.
std::string launcherStem(std::string_view id);

// One Exec argument, quoted by the desktop-entry rules: in double quotes with '"', '`', '$'
// and '\' escaped by a backslash, '%' doubled.
std::string quotedExecArgument(std::string_view argument);

// A text as a desktop-entry string value: '\' doubled, line breaks and tabs escaped, other
// control characters dropped.
std::string desktopStringValue(std::string_view text);

// The desktop entry's text. `iconValue` is an absolute icon path or an icon name. Fails when
// the id or the program holds a control character, which no Exec line can carry.
Result<std::string> launcherEntry(const LauncherRequest& request, std::string_view iconValue);

// Where a workspace's launcher and icon live below the user's data folder.
std::filesystem::path launcherPath(const std::filesystem::path& dataDir, std::string_view id);

// Writes the launcher (and its icon file when the workspace's icon is an image data URI) below
// the data folder, replacing earlier ones; gives the launcher's path.
Result<std::filesystem::path> writeLauncher(const std::filesystem::path& dataDir,
                                            const LauncherRequest& request);

// Removes the workspace's launcher and icon; missing files are no error.
void removeLauncher(const std::filesystem::path& dataDir, std::string_view id);

}  // namespace vh
