#pragma once
// The program's command line: what the words ask for, and the texts it answers with. Free of any
// window framework, so the running program, a second start and the tests read it alike.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace vh::cli {

enum class CommandKind {
  Open,      // no command: open the window, or show the one already open
  Tray,      // --tray: start in the tray without opening the window
  Activate,  // activate <id>
  Teardown,  // teardown
  List,      // list [--json]
  Validate,  // validate FILE...
  Version,   // --version
  Help,      // --help
  Invalid,   // anything else; `problem` says what
};

struct Command {
  CommandKind kind = CommandKind::Open;
  std::string workspaceId{};         // Activate
  bool json = false;                 // List
  std::vector<std::string> files{};  // Validate
  std::string problem{};             // Invalid: the text to show
};

// A catalogue text by key, with the English text to use where the catalogue has none.
using Translate = std::function<std::string(std::string_view key, std::string_view fallback)>;

// What a command answers: the exit status and the texts for standard output and error.
struct Answer {
  int exitStatus = 0;
  std::string out{};
  std::string err{};
};

// Reads the words after the program name.
Command parseCommandLine(const std::vector<std::string>& words, const Translate& translate);

// Whether the command must reach the running program (or start one) to be answered.
bool needsRunningProgram(CommandKind kind);

std::string helpText(const Translate& translate);
std::string versionText(std::string_view version, std::string_view build);

}  // namespace vh::cli
