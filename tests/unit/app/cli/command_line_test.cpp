/*
 * Checks parseCommandLine, which turns the words after the program name into a Command with a
 * kind, a workspace id, a json flag, a file list and a problem text, and also checks helpText and
 * needsRunningProgram. Each parse takes a Translate function. english answers every lookup with
 * its fallback, so the expected problems are the English texts, and one test passes its own lookup
 * to show that the catalogue key decides the text and that {{word}} is filled in.
 */
#include "app/cli/command_line.h"

#include <gtest/gtest.h>

#include "tests/unit/app/cli/english.h"

namespace vh::cli {
namespace {

// Takes the vector by value so each test can pass a braced list, and always parses with the
// English texts.
Command parse(std::vector<std::string> words) {
  return parseCommandLine(words, english);
}

TEST(CommandLineTest, WordsSelectTheirCommand) {
  struct Case {
    std::vector<std::string> words;
    CommandKind kind;
    std::string id;
    bool json;
  };
  // No words at all select Open. Commands that take no id expect an empty workspaceId, and only
  // list accepts --json.
  const Case cases[] = {
      {{}, CommandKind::Open, "", false},
      {{"--tray"}, CommandKind::Tray, "", false},
      {{"--help"}, CommandKind::Help, "", false},
      {{"-h"}, CommandKind::Help, "", false},
      {{"--version"}, CommandKind::Version, "", false},
      {{"teardown"}, CommandKind::Teardown, "", false},
      {{"list"}, CommandKind::List, "", false},
      {{"list", "--json"}, CommandKind::List, "", true},
      {{"activate", "dev"}, CommandKind::Activate, "dev", false},
      {{"activate", "my work"}, CommandKind::Activate, "my work", false},
      // An id that looks like an option passes after "--".
      {{"activate", "--", "--odd"}, CommandKind::Activate, "--odd", false},
      {{"validate", "a.json"}, CommandKind::Validate, "", false},
  };
  for (const Case& c : cases) {
    Command command = parse(c.words);
    // Labels failures with the first word, or with (none) for the empty case, where front() must
    // not be called.
    SCOPED_TRACE(c.words.empty() ? "(none)" : c.words.front());
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.workspaceId, c.id);
    EXPECT_EQ(command.json, c.json);
  }
}

// Only the first "--" ends the options; a later "--" is kept as a file name.
TEST(CommandLineTest, ValidateTakesEveryWordAfterItAsAFile) {
  EXPECT_EQ(parse({"validate", "a.json", "b c.json"}).files,
            (std::vector<std::string>{"a.json", "b c.json"}));
  // A file whose name looks like an option passes after "--".
  EXPECT_EQ(parse({"validate", "--", "--odd.json", "--"}).files,
            (std::vector<std::string>{"--odd.json", "--"}));
}

TEST(CommandLineTest, MistakesAreInvalidWithATextNamingTheWord) {
  struct Case {
    std::vector<std::string> words;
    std::string problem;
  };
  // An empty id counts as missing. Once a command is complete, the first extra word is the one
  // named, as with --help after --version.
  const Case cases[] = {
      {{"launch"}, "Unknown command: launch. See vornhall --help."},
      {{"activate"}, "activate needs a workspace id. See vornhall list."},
      {{"activate", ""}, "activate needs a workspace id. See vornhall list."},
      {{"activate", "a", "b"}, "Unexpected argument: b. See vornhall --help."},
      {{"list", "--yaml"}, "Unexpected argument: --yaml. See vornhall --help."},
      {{"teardown", "now"}, "Unexpected argument: now. See vornhall --help."},
      {{"--version", "--help"}, "Unexpected argument: --help. See vornhall --help."},
      {{"validate"}, "validate needs at least one workspace file. See vornhall --help."},
      {{"validate", "--"}, "validate needs at least one workspace file. See vornhall --help."},
  };
  for (const Case& c : cases) {
    Command command = parse(c.words);
    EXPECT_EQ(command.kind, CommandKind::Invalid) << c.words.front();
    EXPECT_EQ(command.problem, c.problem);
  }
}

TEST(CommandLineTest, TextsComeFromTheCatalogueWithPlaceholdersFilled) {
  // The German text has no "See vornhall --help." ending, so that ending belongs to the fallback
  // text and is not added after translation.
  Translate german = [](std::string_view key, std::string_view fallback) -> std::string {
    if (key == "cli.error.unknown_command") return "Unbekannter Befehl: {{word}}";
    return std::string(fallback);
  };
  EXPECT_EQ(parseCommandLine({"start"}, german).problem, "Unbekannter Befehl: start");
  EXPECT_TRUE(helpText(english).starts_with("Usage: vornhall"));
}

TEST(CommandLineTest, OnlyWorkspaceCommandsNeedTheRunningProgram) {
  EXPECT_TRUE(needsRunningProgram(CommandKind::Activate));
  EXPECT_TRUE(needsRunningProgram(CommandKind::Teardown));
  EXPECT_TRUE(needsRunningProgram(CommandKind::List));
  EXPECT_FALSE(needsRunningProgram(CommandKind::Version));
  EXPECT_FALSE(needsRunningProgram(CommandKind::Validate));
  EXPECT_FALSE(needsRunningProgram(CommandKind::Open));
}

}  // namespace
}  // namespace vh::cli
