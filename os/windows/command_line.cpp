#include "os/windows/command_line.h"

#include <optional>

#include "base/text.h"

namespace vh::os::win {
namespace {

bool hasFolder(std::string_view program) {
  return program.find_first_of("\\/:") != std::string_view::npos;
}

std::optional<std::string> findWithExtensions(
    const std::string& file, const std::vector<std::string>& extensions,
    const std::function<bool(const std::string&)>& exists) {
  std::string lower = toLower(file);
  for (const auto& extension : extensions)
    if (endsWith(lower, extension) && exists(file)) return file;
  for (const auto& extension : extensions)
    if (exists(file + extension)) return file + extension;
  return std::nullopt;
}

}  // namespace

std::string quoteArgument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos)
    return std::string(argument);
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows: then each is doubled, and the quote
    // escaped by one more.
    if (c == '"')
      quoted.append(backslashes * 2 + 1, '\\');
    else
      quoted.append(backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  // Before the closing quote, every backslash must be doubled.
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

Result<std::string> buildCommandLine(std::string_view program,
                                     const std::vector<std::string>& arguments) {
  if (program.find('"') != std::string_view::npos)
    return failf("invalid program name {}: it contains a double quote", quote(program));
  std::string line;
  if (program.empty() || program.find_first_of(" \t") != std::string_view::npos)
    line = fmt::format("\"{}\"", program);
  else
    line = program;
  for (const auto& argument : arguments) line += ' ' + quoteArgument(argument);
  return line;
}

bool isBatchFile(std::string_view path) {
  std::string lower = toLower(path);
  return endsWith(lower, ".bat") || endsWith(lower, ".cmd");
}

Result<void> checkBatchArguments(const std::vector<std::string>& arguments) {
  for (const auto& argument : arguments)
    if (argument.find_first_of("\"&|<>^%!\r\n") != std::string::npos)
      return failf("argument {} cannot be passed to a batch file safely", quote(argument));
  return {};
}

std::vector<std::string> executableExtensions(std::string_view pathExt) {
  std::vector<std::string> extensions;
  size_t begin = 0;
  while (begin <= pathExt.size()) {
    size_t end = pathExt.find(';', begin);
    if (end == std::string_view::npos) end = pathExt.size();
    std::string extension = toLower(trimSpace(pathExt.substr(begin, end - begin)));
    begin = end + 1;
    if (extension.empty()) continue;
    if (extension.front() != '.') extension.insert(extension.begin(), '.');
    extensions.push_back(extension);
  }
  if (extensions.empty()) extensions = {".com", ".exe", ".bat", ".cmd"};
  return extensions;
}

}  // namespace vh::os::win

namespace vh::os::win {

Result<std::string> lookPathIn(const std::string& program, std::string_view searchPath,
                               std::string_view pathExt,
                               const std::function<bool(const std::string&)>& exists) {
  auto extensions = executableExtensions(pathExt);
  if (program.empty()) return fail("exec: \"\": executable file not found in %PATH%");
  if (hasFolder(program)) {
    if (auto found = findWithExtensions(program, extensions, exists)) return *found;
    return failf("exec: {}: file does not exist", quote(program));
  }
  size_t begin = 0;
  while (begin <= searchPath.size()) {
    size_t end = searchPath.find(';', begin);
    if (end == std::string_view::npos) end = searchPath.size();
    std::string folder(searchPath.substr(begin, end - begin));
    begin = end + 1;
    // An entry may be written in quotes; they are not part of the folder.
    if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
      folder = folder.substr(1, folder.size() - 2);
    if (folder.empty()) continue;
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    if (auto found = findWithExtensions(folder + program, extensions, exists)) return *found;
  }
  return failf("exec: {}: executable file not found in %PATH%", quote(program));
}

}  // namespace vh::os::win
