#include "os/linux/process/process_names.h"

#include <unistd.h>

#include <array>
#include <climits>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "base/files.h"

#include "base/text.h"

namespace vh::os {
namespace {

// The file name after the last separator, either kind (Wine paths use backslashes).
std::string_view lastPathPart(std::string_view path) {
  size_t at = path.find_last_of("/\\");
  return at == std::string_view::npos ? path : path.substr(at + 1);
}

std::string normalised(std::string_view name) {
  std::string lower = toLower(name);
  if (lower.size() > 4 && lower.ends_with(".exe")) lower.resize(lower.size() - 4);
  return lower;
}

bool isInterpreter(std::string_view executable) {
  static constexpr std::array<std::string_view, 13> names = {
      "sh",   "bash",   "dash", "zsh", "ksh", "fish", "perl",
      "node", "nodejs", "ruby", "php", "lua", "tclsh"};
  std::string name = toLower(executable);
  for (std::string_view known : names)
    if (name == known) return true;
  // python, python3, python3.11, ...
  return name.starts_with("python") || name.starts_with("perl5") || name.starts_with("ruby");
}

// The script an interpreter runs: its first argument that is not an option. Options that
// name code instead of a file (-c, -e, -m) mean there is no script.
std::string_view scriptOf(const std::vector<std::string>& commandLine) {
  for (size_t i = 1; i < commandLine.size(); ++i) {
    std::string_view argument = commandLine[i];
    if (argument == "-c" || argument == "-e" || argument == "-m" || argument == "--eval") return {};
    if (argument == "--")
      return i + 1 < commandLine.size() ? std::string_view(commandLine[i + 1]) : std::string_view();
    if (!argument.starts_with('-')) return argument;
  }
  return {};
}

}  // namespace

std::vector<std::string> processNames(std::string_view comm, std::string_view executablePath,
                                      const std::vector<std::string>& commandLine) {
  std::vector<std::string> names;
  auto add = [&](std::string_view name) {
    if (!name.empty()) names.emplace_back(name);
  };
  add(comm);
  // A program whose file was replaced while it runs (an upgrade) still has its name.
  constexpr std::string_view deleted = " (deleted)";
  if (executablePath.ends_with(deleted)) executablePath.remove_suffix(deleted.size());
  std::string_view executable = lastPathPart(executablePath);
  add(executable);
  if (!commandLine.empty()) add(lastPathPart(commandLine.front()));
  if (isInterpreter(executable)) add(lastPathPart(scriptOf(commandLine)));
  return names;
}

bool processNameMatches(std::string_view wanted, const std::vector<std::string>& names) {
  std::string target = normalised(lastPathPart(wanted));
  if (target.empty()) return false;
  for (const auto& name : names)
    if (normalised(name) == target) return true;
  return false;
}

std::vector<std::string> runningProcessNames(int pid) {
  std::string base = fmt::format("/proc/{}/", pid);
  std::string comm;
  std::getline(std::ifstream(base + "comm"), comm);
  if (comm.empty()) return {};
  char target[PATH_MAX];
  ssize_t n = ::readlink((base + "exe").c_str(), target, sizeof target - 1);
  std::string executable = n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
  // A process may end while it is read: its files then read as empty.
  std::string raw = readWholeFile(base + "cmdline").value_or("");
  std::vector<std::string> arguments;
  for (size_t begin = 0; begin < raw.size();) {
    size_t end = raw.find('\0', begin);
    if (end == std::string::npos) end = raw.size();
    arguments.emplace_back(raw.substr(begin, end - begin));
    begin = end + 1;
  }
  return processNames(comm, executable, arguments);
}

}  // namespace vh::os
