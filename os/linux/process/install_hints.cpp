/*
 * Answers what to install for a missing program by an exact, case-sensitive search of a fixed
 * table. An empty table entry is spelled out from the program's own name, and a name the table
 * lacks gets "".
 */
#include "os/linux/process/install_hints.h"

#include <array>
#include <utility>

#include <fmt/format.h>

namespace vh::os {
namespace {

using namespace std::string_view_literals;

// Packages named as Debian and Ubuntu name them; other distributions mostly agree.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> hints = {{
    {"code"sv, "install Visual Studio Code (package code)"sv},
    {"docker"sv,
     "install Docker Engine with its compose plugin (package docker.io or docker-ce)"sv},
    {"gedit"sv, ""sv},
    {"git"sv, ""sv},
    {"gnome-text-editor"sv, ""sv},
    {"kate"sv, ""sv},
    {"kiro"sv, "install the Kiro IDE and put its kiro command on PATH"sv},
    {"kwrite"sv, ""sv},
    {"mousepad"sv, ""sv},
    {"pluma"sv, ""sv},
    {"steam"sv, "install Steam (package steam-installer or steam)"sv},
    {"vmrun"sv, "install VMware Workstation for Linux"sv},
    {"vmware"sv, "install VMware Workstation for Linux"sv},
    {"x-terminal-emulator"sv,
     "install a terminal (package xterm, gnome-terminal or konsole); where the distribution has no "
     "x-terminal-emulator, name your terminal in the step instead"sv},
    {"xdg-open"sv, "install the package xdg-utils"sv},
    {"xed"sv, ""sv},
}};

}  // namespace

// For example, "git" has an empty entry and gives "install the package git", "Git" matches nothing
// and gives "", and "docker" returns its table text unchanged.
std::string installHint(std::string_view program) {
  for (const auto& [name, hint] : hints) {
    if (name != program) continue;
    // An empty hint: the package bears the program's name.
    return hint.empty() ? fmt::format("install the package {}", name) : std::string(hint);
  }
  return {};
}

}  // namespace vh::os
