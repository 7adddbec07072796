/*
 * Builds Windows command lines, takes them apart again and finds the file a program name stands
 * for. quoteArgument and buildCommandLine write by the same backslash and quote rules that
 * takeProgram and takeArgument read by. lookPathIn gets its extensions from executableExtensions
 * and tries each search folder through findWithExtensions, with the caller's exists as its only
 * view of the file system.
 */
#include "os/windows/command_line.h"

#include <algorithm>
#include <optional>

#include "base/text.h"

namespace vh::os::win {
namespace {

// A slash, backslash or colon, as in a drive letter, means the name brings its own folder and is
// not searched for.
bool hasFolder(std::string_view program) {
  return program.find_first_of("\\/:") != std::string_view::npos;
}

// A name already ending in a listed extension is tried as written first; then each extension is
// appended in list order, so "tool" with .com and .exe gives tool.com before tool.exe.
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
  // Only a non-empty argument with no blank or quote stays bare; an empty one becomes "" so that
  // it is not lost.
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
  // An empty program is written as "" so the line still opens with a program field.
  if (program.empty() || program.find_first_of(" \t") != std::string_view::npos)
    line = fmt::format("\"{}\"", program);
  else
    line = program;
  for (const auto& argument : arguments) line += ' ' + quoteArgument(argument);
  return line;
}

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The program name: up to the first blank, or between quotes when it opens with one.
std::string_view takeProgram(std::string_view& line) {
  size_t end;
  std::string_view program;
  // The consumed part includes the closing quote, so "C:\My App\x.exe" -v gives C:\My App\x.exe
  // and leaves " -v"; without a closing quote the program runs to the end.
  if (line.starts_with('"')) {
    end = line.find('"', 1);
    program = line.substr(1, end == std::string_view::npos ? end : end - 1);
    end = end == std::string_view::npos ? line.size() : end + 1;
  } else {
    end = std::min(line.find_first_of(" \t"), line.size());
    program = line.substr(0, end);
  }
  line.remove_prefix(end);
  return program;
}

// One argument from the start of `line` (blanks before it already skipped).
std::string takeArgument(std::string_view& line) {
  std::string argument;
  bool quoted = false;
  size_t i = 0;
  while (i < line.size() && (quoted || !isBlank(line[i]))) {
    // A run of backslashes is gathered whole, since its meaning depends on whether a quote follows
    // it.
    size_t backslashes = 0;
    while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
    if (i < line.size() && line[i] == '"') {
      // Each pair gives one backslash; three and a quote yield one backslash and a literal quote.
      argument.append(backslashes / 2, '\\');
      if (backslashes % 2 == 1) {
        argument += '"';
      } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        argument += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
      ++i;
    } else {
      argument.append(backslashes, '\\');
      if (i < line.size() && (quoted || !isBlank(line[i]))) argument += line[i++];
    }
  }
  line.remove_prefix(i);
  return argument;
}

void skipBlanks(std::string_view& line) {
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view line) {
  std::vector<std::string> parts;
  if (line.empty()) return parts;
  parts.emplace_back(takeProgram(line));
  // Blanks are skipped before each test for the end, so trailing blanks add no empty argument.
  for (skipBlanks(line); !line.empty(); skipBlanks(line)) parts.push_back(takeArgument(line));
  return parts;
}

bool isBatchFile(std::string_view path) {
  std::string lower = toLower(path);
  return endsWith(lower, ".bat") || endsWith(lower, ".cmd");
}

Result<void> checkBatchArguments(const std::vector<std::string>& arguments) {
  // The first argument holding a quote, separator, redirection, caret, percent, exclamation mark
  // or line break fails the whole list.
  for (const auto& argument : arguments)
    if (argument.find_first_of("\"&|<>^%!\r\n") != std::string::npos)
      return failf("argument {} cannot be passed to a batch file safely", quote(argument));
  return {};
}

std::vector<std::string> executableExtensions(std::string_view pathExt) {
  std::vector<std::string> extensions;
  size_t begin = 0;
  // The <= lets the piece after the last ';' be read; blank pieces are dropped, so "EXE; ;bat"
  // gives .exe and .bat.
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
  // A name with a folder is checked only where it points, never along the search path.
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
    // A separator is added only when missing, so folder C:\bin and program git are tried as
    // C:\bin\git plus each extension.
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    if (auto found = findWithExtensions(folder + program, extensions, exists)) return *found;
  }
  return failf("exec: {}: executable file not found in %PATH%", quote(program));
}

}  // namespace vh::os::win
