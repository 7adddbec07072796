/*
 * Windows launch rules: all addresses open through a single "cmd /c start" with each argument
 * escaped for the command interpreter, and the Battle.net client is looked for at fixed paths.
 */
#include "os/windows/launch_conventions.h"

#include <fmt/format.h>

namespace vh::os {

std::string commandInterpreterAddress(std::string_view address) {
  std::string escaped;
  for (char c : address) {
    auto byte = static_cast<unsigned char>(c);
    // Bytes up to the space, DEL and double quotes become a caret-escaped percent code: a space
    // becomes ^%20, which cmd passes on as %20.
    if (byte <= ' ' || byte == 0x7f || c == '"') {
      escaped += fmt::format("^%{:02X}", byte);
      continue;
    }
    // Each of cmd's operator characters gets a caret in front, so "a&b" becomes "a^&b".
    if (std::string_view("&|<>^()%!").find(c) != std::string_view::npos) escaped += '^';
    escaped += c;
  }
  return escaped;
}

std::vector<StartOptions> WindowsLaunchConventions::addressOpeners(
    const std::vector<std::string>& addresses) {
  StartOptions options;
  options.program = "cmd";
  options.arguments = {"/c", "start"};
  for (const auto& address : addresses)
    options.arguments.push_back(commandInterpreterAddress(address));
  return {std::move(options)};
}

std::vector<std::string> WindowsLaunchConventions::hostOnlyVariablePrefixes() {
  return {"WEBVIEW2_"};
}

bool WindowsLaunchConventions::isProtectedWorkingDirectory(std::string_view directory) {
  return isWindowsSystemFolder(directory);
}

// The client first, then its launcher, both under Program Files (x86) on drive C.
std::vector<std::string> WindowsLaunchConventions::battleNetLauncherPaths() {
  return {"C:\\Program Files (x86)\\Battle.net\\Battle.net.exe",
          "C:\\Program Files (x86)\\Battle.net\\Battle.net Launcher.exe"};
}

}  // namespace vh::os
