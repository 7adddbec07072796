// The workspace file's reference (docs/workspace-format.md) and its JSON Schema
// (docs/vornhall-workspace.schema.json) against the code: every field the reader knows and
// every step and teardown rule type of the step-type table must be described in both.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/document/workspace.h"
#include "engine/steps/step_types.h"

namespace vh {
namespace {

// Reads the whole file below VORNHALL_SOURCE_DIR in binary mode; a file that cannot be opened
// gives an empty string, which the reference tests assert against.
std::string sourceFile(const std::string& relative) {
  std::ifstream in(std::string(VORNHALL_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The number of fields of an aggregate: the most initialisers of any type it takes.
struct AnyValue {
  // Converts to any type, so one AnyValue fills any single field; it is only declared, which
  // suffices because it appears solely inside the unevaluated requires-expression below.
  template <class T>
  operator T() const;
};
// Adds one AnyValue per recursion while brace-initialisation with that many still compiles, and
// returns the count at the first that fails: for a seven-field record the calls go from zero to
// seven values, the eighth is rejected, and the result is 7.
template <class T, class... Values>
constexpr size_t fieldCount() {
  if constexpr (requires { T{Values{}..., AnyValue{}}; })
    return fieldCount<T, Values..., AnyValue>();
  else
    return sizeof...(Values);
}

// A document with every field of every record set, so that the stored form names every key.
Workspace everyFieldSet() {
  // WindowRules is nested inside the step, so its keys appear only one level down in the encoded
  // form, which collectKeys reaches by recursion.
  LaunchStep step{.Step = 1,
                  .Type = "application",
                  .Executable = "x",
                  .Arguments = List<std::string>{"a"},
                  .WaitForCompletion = true,
                  .WindowRules = WindowRules{.TitleMatch = "t",
                                             .Monitor = 1,
                                             .X = 1,
                                             .Y = 1,
                                             .Width = 1,
                                             .Height = 1,
                                             .VirtualDesktop = 2,
                                             .State = "maximised",
                                             .AllDesktops = true,
                                             .AlwaysOnTop = true},
                  .TimeoutSeconds = 1,
                  .WorkingDirectory = "d"};
  TeardownStep rule{.Type = "command",
                    .Executable = "x",
                    .Arguments = List<std::string>{"a"},
                    .ProcessName = "p"};
  return Workspace{.WorkspaceID = "w",
                   .Name = "n",
                   .Hotkey = "Ctrl+Alt+1",
                   .LaunchSequence = List<LaunchStep>{step},
                   .TeardownSequence = List<TeardownStep>{rule},
                   .VirtualDesktop = 2,
                   .Icon = "data:,"};
}

// Gathers object keys at every depth and descends into arrays; scalars add nothing. Keys of
// different records land in one set, so a name used in two records counts once.
void collectKeys(const json::Value& value, std::set<std::string>& keys) {
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      keys.insert(key);
      collectKeys(item, keys);
    }
  } else if (value.is_array()) {
    for (const auto& item : value) collectKeys(item, keys);
  }
}

std::set<std::string> documentKeys() {
  std::set<std::string> keys;
  // Encodes the full document and parses it back; value() presumes the encoder's output parses.
  collectKeys(json::parseFirst(encodeWorkspace(everyFieldSet())).value(), keys);
  return keys;
}

// The words of the "### `word`" headings of one "## " section of the reference.
std::set<std::string> headingWords(const std::string& reference, const std::string& section) {
  // The section heading must follow a newline and end its line; a missing section yields an empty
  // set. The end search for a newline and "## " skips "### " headings, whose third character is
  // '#', and with no later section the substring runs to the end.
  size_t start = reference.find("\n## " + section + "\n");
  if (start == std::string::npos) return {};
  size_t end = reference.find("\n## ", start + 1);
  std::string text = reference.substr(start, end == std::string::npos ? end : end - start);
  std::set<std::string> words;
  // Only lowercase letters and underscores inside backticks count, and since each match consumes
  // its closing newline, a heading on the line right after another is not found.
  std::regex heading("\n### `([a-z_]+)`\n");
  for (std::sregex_iterator it(text.begin(), text.end(), heading), last; it != last; ++it)
    words.insert((*it)[1]);
  return words;
}

std::set<std::string> launchTypeWords() {
  std::set<std::string> words;
  for (const auto& type : launchStepTypes()) words.emplace(type.word);
  return words;
}

std::set<std::string> teardownTypeWords() {
  std::set<std::string> words;
  for (auto word : teardownRuleTypes()) words.emplace(word);
  return words;
}

// Only anyOf choices carrying an "enum" contribute, each entry read as a string; other choices are
// skipped.
std::set<std::string> enumWords(const json::Value& anyOf) {
  std::set<std::string> words;
  for (const auto& choice : anyOf)
    if (choice.contains("enum"))
      for (const auto& word : choice["enum"]) words.insert(word.get<std::string>());
  return words;
}

TEST(WorkspaceFormatTest, TheFullDocumentSetsEveryFieldOfEveryRecord) {
  // A record with a new field: set it in everyFieldSet and describe it in the reference and
  // the schema.
  EXPECT_EQ(fieldCount<Workspace>(), 7u);
  EXPECT_EQ(fieldCount<LaunchStep>(), 8u);
  EXPECT_EQ(fieldCount<WindowRules>(), 10u);
  EXPECT_EQ(fieldCount<TeardownStep>(), 4u);
}

TEST(WorkspaceFormatTest, TheReferenceHasARowForEveryField) {
  std::string reference = sourceFile("docs/workspace-format.md");
  ASSERT_FALSE(reference.empty());
  // Each key must start a table row as its first backticked cell; a key shared by several records
  // needs only one row.
  for (const std::string& key : documentKeys())
    EXPECT_NE(reference.find("\n| `" + key + "` |"), std::string::npos) << key;
}

TEST(WorkspaceFormatTest, TheReferenceHasASectionForEveryStepAndTeardownType) {
  std::string reference = sourceFile("docs/workspace-format.md");
  // Set equality, so a heading with no matching type fails as surely as a type with no heading.
  EXPECT_EQ(headingWords(reference, "Step types"), launchTypeWords());
  EXPECT_EQ(headingWords(reference, "Teardown rule types"), teardownTypeWords());
}

TEST(WorkspaceFormatTest, TheSchemaKnowsEveryFieldAndType) {
  auto schema = json::parseFirst(sourceFile("docs/vornhall-workspace.schema.json"));
  ASSERT_TRUE(schema) << schema.error().message();
  std::set<std::string> properties;
  auto addProperties = [&](const json::Value& record) {
    for (const auto& [key, _] : record["properties"].items()) properties.insert(key);
  };
  addProperties(*schema);
  // The three record definitions add their properties to the top level's, matching the merged set
  // documentKeys builds.
  for (const char* record : {"launchStep", "windowRules", "teardownRule"})
    addProperties((*schema)["$defs"][record]);
  // The schema's own "$schema" property is erased before comparing, so the encoded document is
  // expected not to carry that key.
  properties.erase("$schema");
  EXPECT_EQ(properties, documentKeys());
  EXPECT_EQ(enumWords((*schema)["$defs"]["stepType"]["anyOf"]), launchTypeWords());
  EXPECT_EQ(enumWords((*schema)["$defs"]["teardownRule"]["properties"]["type"]["anyOf"]),
            teardownTypeWords());
}

}  // namespace
}  // namespace vh
