/*
 * Recognises Docker Compose command lines by the executable's file name and first argument, and
 * finds the folder of the compose file named with -f or --file. composeWorkingDirectory chains
 * these two, giving empty text for any other command. runCapturingErrors runs a command to its end
 * with only its error stream kept, for the failure message.
 */
#include "engine/commands.h"

#include <filesystem>
#include <system_error>

#include "base/text.h"
#include "base/utf8_path.h"

namespace vh {

bool isDockerComposeCommand(std::string_view executable,
                            const std::vector<std::string>& arguments) {
  // fileNameOf drops the folders, so "C:/bin/Docker.EXE" compares as "docker.exe".
  std::string name = toLower(fileNameOf(executable));
  if (name == "docker-compose" || name == "docker-compose.exe") return true;
  return (name == "docker" || name == "docker.exe") && !arguments.empty() &&
         toLower(arguments.front()) == "compose";
}

namespace {

// The directory part of an absolute path, after cleaning it ("a/./b/../c/" is "a/c").
std::string directoryOfAbsolute(const std::string& file) {
  std::error_code failed;
  std::filesystem::path absolute = std::filesystem::absolute(pathFromUtf8(file), failed);
  // When the path cannot be made absolute, the folder part is taken from the path as written.
  if (failed) return directoryOf(file);
  std::string clean = utf8Text(absolute.lexically_normal());
  while (clean.size() > 1 && (clean.back() == '/' || clean.back() == '\\')) clean.pop_back();
  return utf8Text(pathFromUtf8(clean).parent_path());
}

}  // namespace

std::string extractComposeDir(const std::vector<std::string>& arguments) {
  // Requires i + 1 < size, so a -f in last place is ignored, and the first match wins. {"compose",
  // "-f", "C:/dev/compose.yml", "down"} gives the folder of C:/dev/compose.yml.
  for (size_t i = 0; i + 1 < arguments.size(); ++i)
    if (arguments[i] == "-f" || arguments[i] == "--file")
      return directoryOfAbsolute(arguments[i + 1]);
  return {};
}

std::string composeWorkingDirectory(std::string_view executable,
                                    const std::vector<std::string>& arguments) {
  if (!isDockerComposeCommand(executable, arguments)) return {};
  return extractComposeDir(arguments);
}

Result<void> runCapturingErrors(os::Processes& processes, os::StartOptions options,
                                std::string_view context) {
  // The child gets no input and its output is discarded. Only stderr is kept, for the message.
  options.standardInput = os::StreamMode::Null;
  options.standardOutput = os::StreamMode::Null;
  options.standardError = os::StreamMode::Capture;
  auto done = os::runToEnd(processes, options);
  if (done && done->success()) return {};
  // A start failure keeps the error from starting it, with empty stderr. A non-zero end uses its
  // failure text plus the captured stderr.
  Error cause = done ? Error(done->failureText()) : done.error();
  std::string errorText = done ? done->capturedError : std::string();
  std::string message = fmt::format("{}: {} (stderr: {})", context, cause.message(), errorText);
  return std::unexpected(Error::withCause(std::move(message), std::move(cause)));
}

}  // namespace vh
