/*
 * Turns the words after the program name into one Command: the first word picks the kind, and each
 * branch then checks the words that follow it. Any word a branch does not take gives an Invalid
 * command that carries a translated problem text. Commands that take operands first skip a lone
 * "--" through operandsStart. needsRunningProgram, helpText and versionText answer questions about
 * a parsed kind, and none of these functions keeps state.
 */
#include "app/cli/command_line.h"

#include <algorithm>

namespace vh::cli {

namespace {

Command invalid(std::string problem) {
  return {.kind = CommandKind::Invalid, .problem = std::move(problem)};
}

// Where the operands after the command word start: "--" lets one that starts with a dash through.
size_t operandsStart(const std::vector<std::string>& words) {
  // Traced: "activate -- -x" has three words and words[1] is "--", so operands start at 2 and the
  // id is "-x". A bare "activate" gives 1, which equals the size, so the caller reports the
  // missing operand.
  return words.size() > 1 && words[1] == "--" ? 2 : 1;
}

Command unexpectedWord(const std::string& word, const Translate& translate) {
  return invalid(fillPlaceholders(
      translate("cli.error.unexpected", "Unexpected argument: {{word}}. See vornhall --help."),
      {{"word", word}}));
}

}  // namespace

Command parseCommandLine(const std::vector<std::string>& words, const Translate& translate) {
  // No words gives the default Command, whose kind is Open.
  if (words.empty()) return {};
  const std::string& first = words.front();
  // For commands that take no operands, the first extra word is named in the error. For example,
  // "teardown now" gives "Unexpected argument: now".
  auto alone = [&](CommandKind kind) -> Command {
    if (words.size() > 1) return unexpectedWord(words[1], translate);
    return {.kind = kind};
  };

  if (first == "--help" || first == "-h" || first == "help") return alone(CommandKind::Help);
  if (first == "--version" || first == "-V") return alone(CommandKind::Version);
  if (first == "--tray") return alone(CommandKind::Tray);
  if (first == "teardown") return alone(CommandKind::Teardown);
  if (first == "list") {
    Command command{.kind = CommandKind::List};
    for (size_t i = 1; i < words.size(); ++i) {
      // Every word after "list" must be "--json". Repeats are accepted, so "list --json --json"
      // still sets json once.
      if (words[i] != "--json") return unexpectedWord(words[i], translate);
      command.json = true;
    }
    return command;
  }
  if (first == "activate") {
    size_t at = operandsStart(words);
    // An empty id counts as missing, as in `activate ""`. "activate --" also lands here, because
    // at is 2 and the size is 2.
    if (at >= words.size() || words[at].empty())
      return invalid(
          translate("cli.error.missing_id", "activate needs a workspace id. See vornhall list."));
    // Only one id is taken, so a second operand is reported as unexpected.
    if (at + 1 < words.size()) return unexpectedWord(words[at + 1], translate);
    return {.kind = CommandKind::Activate, .workspaceId = words[at]};
  }
  if (first == "validate") {
    size_t at = operandsStart(words);
    if (at >= words.size())
      return invalid(translate("cli.error.missing_file",
                               "validate needs at least one workspace file. See vornhall --help."));
    // All remaining words become files with no flag check, so "validate --json" validates a file
    // named "--json".
    return {.kind = CommandKind::Validate, .files = {words.begin() + at, words.end()}};
  }
  // Reached for any other first word, including flags such as "--json" given as the first word.
  return invalid(fillPlaceholders(
      translate("cli.error.unknown_command", "Unknown command: {{word}}. See vornhall --help."),
      {{"word", first}}));
}

// Only the three workspace commands return true. Every other kind, Open and Tray included, returns
// false.
bool needsRunningProgram(CommandKind kind) {
  return kind == CommandKind::Activate || kind == CommandKind::Teardown ||
         kind == CommandKind::List;
}

std::string helpText(const Translate& translate) {
  return translate(
      "cli.help",
      "Usage: vornhall [command]\n"
      "\n"
      "Without a command, opens the window (or shows the one already open).\n"
      "\n"
      "Commands:\n"
      "  activate <id>       activate the workspace with this id\n"
      "  teardown            tear down the active workspace\n"
      "  list [--json]       list the workspaces: id, name, hotkey, which one is active\n"
      "  validate <file>...  check workspace files; needs no running program\n"
      "  --tray              start in the tray without opening the window\n"
      "  --version           print the version\n"
      "  --help              print this help\n");
}

std::string versionText(std::string_view version, std::string_view build) {
  std::string text = "vornhall " + std::string(version);
  // An empty build leaves out the parenthesis. Version "1.2" with build "" gives "vornhall 1.2\n",
  // and with build "abc" gives "vornhall 1.2 (build abc)\n".
  if (!build.empty()) text += " (build " + std::string(build) + ")";
  return text + "\n";
}

}  // namespace vh::cli
