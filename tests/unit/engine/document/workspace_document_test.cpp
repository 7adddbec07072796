/*
 * Tests the workspace JSON document. decodeWorkspace reads text into a Workspace and
 * encodeWorkspace writes it back in a fixed indented layout. readValue reads an already parsed
 * tree and reports the same errors as decodeWorkspace. validationProblems lists every rule a
 * document breaks, and Validate reports the first of them. LoadWorkspaceFile reads, decodes and
 * validates a file, wrapping each kind of failure in its own prefix. readWorkspaceFile does the
 * same without validating.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/document/validation.h"
#include "engine/document/workspace.h"

namespace fs = std::filesystem;

namespace vh {

// Written exactly as encodeWorkspace writes it: two-space indentation, keys in field order, and
// wait_for_completion present only where it is true. That lets the round-trip test compare the
// re-encoded text with this string directly.
constexpr const char* kExample = R"({
  "workspace_id": "notepad_dev_flow",
  "name": "Developer Flow - Notepad",
  "hotkey": "Ctrl+Alt+4",
  "launch_sequence": [
    {
      "step": 1,
      "type": "background_process",
      "executable": "powershell.exe",
      "arguments": [
        "-Command",
        "Write-Host 'Bootstrapping developer workspace...'; Start-Sleep -Seconds 1"
      ],
      "wait_for_completion": true
    },
    {
      "step": 2,
      "type": "application",
      "executable": "notepad.exe",
      "arguments": [],
      "window_rules": {
        "title_match": "notepad",
        "monitor": 1,
        "x": 100,
        "y": 100,
        "width": 960,
        "height": 600
      }
    }
  ],
  "teardown_sequence": [
    {
      "type": "kill_process",
      "process_name": "notepad.exe"
    }
  ]
})";

TEST(WorkspaceDocumentTest, ExampleDocumentRoundTripsByteForByte) {
  auto ws = decodeWorkspace(kExample);
  ASSERT_TRUE(ws) << ws.error().message();
  EXPECT_EQ(ws->LaunchSequence.size(), 2u);
  EXPECT_TRUE(ws->LaunchSequence[0].WaitForCompletion);
  ASSERT_TRUE(ws->LaunchSequence[1].WindowRules);
  EXPECT_EQ(ws->LaunchSequence[1].WindowRules->Width, 960);
  EXPECT_EQ(encodeWorkspace(*ws), kExample);
}

TEST(WorkspaceDocumentTest, AlwaysWrittenKeysStayAndZeroValuesAreOmitted) {
  Workspace ws;
  ws.WorkspaceID = "w";
  ws.Name = "W & <co>";
  LaunchStep step;
  step.Step = 1;
  step.Type = "url";
  step.WindowRules = WindowRules{};
  ws.LaunchSequence.push_back(step);
  // In the expected output this teardown record keeps its type and executable, while its empty
  // arguments list and empty last field are left out.
  ws.TeardownSequence.push_back(TeardownStep{"command", "docker", {}, ""});
  EXPECT_EQ(encodeWorkspace(ws), R"({
  "workspace_id": "w",
  "name": "W \u0026 \u003cco\u003e",
  "hotkey": "",
  "launch_sequence": [
    {
      "step": 1,
      "type": "url",
      "executable": "",
      "arguments": null,
      "window_rules": {
        "title_match": "",
        "monitor": 0,
        "x": 0,
        "y": 0,
        "width": 0,
        "height": 0
      }
    }
  ],
  "teardown_sequence": [
    {
      "type": "command",
      "executable": "docker"
    }
  ]
})");
  // With nothing set, both sequences are written as null rather than [].
  Workspace none;
  EXPECT_EQ(encodeWorkspace(none),
            "{\n  \"workspace_id\": \"\",\n  \"name\": \"\",\n  \"hotkey\": \"\",\n"
            "  \"launch_sequence\": null,\n  \"teardown_sequence\": null\n}");
}

// Keys are matched without regard to letter case, unknown keys (even nested objects) are skipped,
// and any text after the first complete JSON value is ignored.
TEST(WorkspaceDocumentTest, ReadingRules) {
  // A key in another letter case, trailing text after the object, unknown keys.
  auto ws = decodeWorkspace(
      R"({"Workspace_ID": "a", "NAME": "b", "extra": {"x": 1}, "virtual_desktop": 3} tail)");
  ASSERT_TRUE(ws) << ws.error().message();
  EXPECT_EQ(ws->WorkspaceID, "a");
  EXPECT_EQ(ws->Name, "b");
  EXPECT_EQ(ws->VirtualDesktop, 3);

  // Each fails for a different reason: a fraction for an integer; 4294967296 (2^32) and 2147483648
  // (INT32_MAX + 1) are out of range for the 32-bit window fields; a string where a number
  // belongs; a string or an object where an array belongs; a bool where an integer belongs; and a
  // top-level value that is not an object.
  const char* unreadable[] = {
      R"({"launch_sequence": [{"step": 1.5}]})",
      R"({"launch_sequence": [{"step": 1, "window_rules": {"x": 4294967296}}]})",
      R"({"launch_sequence": [{"step": 1, "window_rules": {"width": 2147483648}}]})",
      R"({"launch_sequence": [{"step": "1"}]})",
      R"({"launch_sequence": [{"arguments": "a b"}]})",
      R"({"teardown_sequence": {}})",
      R"({"virtual_desktop": true})",
      R"("just text")",
  };
  for (const char* text : unreadable) EXPECT_FALSE(decodeWorkspace(text)) << text;

  // step is 64-bit, so its largest value reads back exactly.
  auto big = decodeWorkspace(R"({"launch_sequence": [{"step": 9223372036854775807}]})");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->LaunchSequence[0].Step, INT64_MAX);
}

// A field's path in the message is built from the record's path and the key as the record
// names it, whichever spelling the text used and whatever field came before; both readers word
// it alike.
TEST(WorkspaceDocumentTest, ErrorsNameTheFieldByItsPath) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The path is built from the lower-case key names and carries no list index. A number's text
  // appears in the message, while other kinds are named only by type. In the fourth case,
  // "executable" is not a window_rules field, so it is skipped and the error comes from "X". A
  // top-level value that is not an object is reported as "value of type object".
  const Case cases[] = {
      {R"({"name": 5})", R"(json: cannot unmarshal number 5 into field "name" of type string)"},
      {R"({"virtual_desktop": 1.5})",
       R"(json: cannot unmarshal number 1.5 into field "virtual_desktop" of type int64)"},
      {R"({"launch_sequence": [{"executable": "x", "step": 1.5}]})",
       R"(json: cannot unmarshal number 1.5 into field "launch_sequence.step" of type int64)"},
      {R"({"LAUNCH_SEQUENCE": [{"Window_Rules": {"executable": 1, "X": "1"}}]})",
       R"(json: cannot unmarshal string into field "launch_sequence.window_rules.x" of type int32)"},
      {R"({"launch_sequence": [{"step": 1}, {"window_rules": {"title_match": "t", "height": []}}]})",
       R"(json: cannot unmarshal array into field "launch_sequence.window_rules.height" of type int32)"},
      {R"({"teardown_sequence": [{"type": "command", "arguments": ["a", true]}]})",
       R"(json: cannot unmarshal bool into field "teardown_sequence.arguments" of type string)"},
      {R"({"teardown_sequence": 7})",
       R"(json: cannot unmarshal number 7 into field "teardown_sequence" of type array)"},
      {R"([])", R"(json: cannot unmarshal array into value of type object)"},
  };
  for (const auto& c : cases) {
    auto decoded = decodeWorkspace(c.text);
    ASSERT_FALSE(decoded) << c.text;
    EXPECT_EQ(decoded.error().message(), c.message);
    Workspace fromTree;
    // Dereferenced without a check because every case text is valid JSON. The empty third argument
    // is the starting path, so the messages match those from decodeWorkspace.
    auto read = readValue(*json::parseFirst(c.text), fromTree, "");
    ASSERT_FALSE(read) << c.text;
    EXPECT_EQ(read.error().message(), c.message);
  }
}

// An empty list, null and a missing key all read to the same value. Encoding that value and
// reading it again must give an equal Workspace and byte-identical text, so a second save does not
// change the file.
TEST(WorkspaceDocumentTest, SavedDocumentReadsBackAsTheSameDocument) {
  // Every way of giving a list that the stored form writes the same way must read the same.
  const char* documents[] = {
      R"({"teardown_sequence": [{"type": "command", "executable": "x", "arguments": []}]})",
      R"({"teardown_sequence": [{"type": "command", "executable": "x", "arguments": null}]})",
      R"({"teardown_sequence": [{"type": "command", "executable": "x"}]})",
      R"({"teardown_sequence": [{"type": "command", "arguments": ["a"]}, null]})",
      R"({"launch_sequence": [{"step": 1, "arguments": []}, {"step": 2, "arguments": null}]})",
      R"({"launch_sequence": [], "teardown_sequence": []})",
  };
  for (const char* text : documents) {
    auto read = decodeWorkspace(text);
    ASSERT_TRUE(read) << text;
    std::string saved = encodeWorkspace(*read);
    auto reread = decodeWorkspace(saved);
    ASSERT_TRUE(reread) << saved;
    EXPECT_EQ(*reread, *read) << text;
    EXPECT_EQ(encodeWorkspace(*reread), saved) << text;
  }
}

// The check order is: workspace_id, then name, then each launch step in turn (number above zero,
// type, executable, window rule virtual_desktop, window rule state), then each teardown step
// (type, then the field its type needs). Validate stops at the first failure.
TEST(WorkspaceValidateTest, FirstFailureInCheckOrder) {
  // The result is dereferenced without a check, so every case text must decode.
  auto doc = [](const char* text) { return *decodeWorkspace(text); };
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"name": "n"})", "workspace_id cannot be empty"},
      {R"({"workspace_id": "w", "launch_sequence": [{"step": 0}]})",
       "workspace name cannot be empty"},
      {R"({"workspace_id": "w", "name": "n", "launch_sequence": [{"step": 0, "type": "application", "executable": "x"}]})",
       "launch step sequence number must be greater than zero"},
      {R"({"workspace_id": "w", "name": "n", "launch_sequence": [{"step": 1}]})",
       "launch step type cannot be empty"},
      {R"({"workspace_id": "w", "name": "n", "launch_sequence": [{"step": 1, "type": "application"}]})",
       "launch step executable cannot be empty"},
      // Steps are checked in list order, each fully before the next.
      {R"({"workspace_id": "w", "name": "n", "launch_sequence": [{"step": 2, "type": "x"}, {"step": -1}]})",
       "launch step executable cannot be empty"},
      {R"({"workspace_id": "w", "name": "n", "launch_sequence": [{"step": 1, "type": "x", "executable": "x", "window_rules": {"virtual_desktop": -1}}]})",
       "window rule virtual_desktop cannot be negative"},
      {R"({"workspace_id": "w", "name": "n", "launch_sequence": [{"step": 1, "type": "x", "executable": "x", "window_rules": {"state": "hidden"}}]})",
       "window rule state must be normal, minimised or maximised"},
      {R"({"workspace_id": "w", "name": "n", "teardown_sequence": [{"type": ""}]})",
       "teardown step type cannot be empty"},
      {R"({"workspace_id": "w", "name": "n", "teardown_sequence": [{"type": "command"}]})",
       "teardown command executable cannot be empty"},
      {R"({"workspace_id": "w", "name": "n", "teardown_sequence": [{"type": "kill_process"}]})",
       "teardown kill_process process_name cannot be empty"},
  };
  for (const auto& c : cases) {
    auto r = doc(c.text).Validate();
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error().message(), c.message) << c.text;
  }
}

// Problem paths carry the list index in brackets, unlike decoding errors. Launch step 0 has type
// "url" and no executable, yet it produces no problem, so a url step needs no executable. The
// second step breaks two rules and both are listed, in check order.
TEST(WorkspaceValidateTest, EveryProblemNamesItsFieldAndTheFirstIsValidatesMessage) {
  auto ws = decodeWorkspace(R"({"name": "",
    "launch_sequence": [{"step": 1, "type": "url"}, {"step": 0, "type": "application"}],
    "teardown_sequence": [{"type": "command"}, {"type": ""}, {"type": "kill_process"}]})");
  ASSERT_TRUE(ws);
  const std::vector<DocumentProblem> expected = {
      {"workspace_id", "workspace_id cannot be empty"},
      {"name", "workspace name cannot be empty"},
      {"launch_sequence[1].step", "launch step sequence number must be greater than zero"},
      {"launch_sequence[1].executable", "launch step executable cannot be empty"},
      {"teardown_sequence[0].executable", "teardown command executable cannot be empty"},
      {"teardown_sequence[1].type", "teardown step type cannot be empty"},
      {"teardown_sequence[2].process_name", "teardown kill_process process_name cannot be empty"},
  };
  EXPECT_EQ(validationProblems(*ws), expected);
  EXPECT_EQ(ws->Validate().error().message(), expected.front().message);
  EXPECT_TRUE(validationProblems(*decodeWorkspace(kExample)).empty());
}

// None of these is rejected: duplicate step numbers, unknown launch or teardown types, a step
// lacking an executable when its type is url, or an arbitrary hotkey string.
TEST(WorkspaceValidateTest, WhatIsNotChecked) {
  auto ws = decodeWorkspace(R"({"workspace_id": "w", "name": "n",
    "launch_sequence": [{"step": 1, "type": "url"}, {"step": 1, "type": "teleport", "executable": "x"}],
    "teardown_sequence": [{"type": "reboot"}], "hotkey": "nonsense"})");
  ASSERT_TRUE(ws);
  EXPECT_TRUE(ws->Validate());
}

class LoadWorkspaceFileTest : public ::testing::Test {
 protected:
  // A directory named after the process id keeps parallel test processes apart. SetUp creates it
  // and TearDown removes it with everything inside.
  fs::path dir = fs::temp_directory_path() / ("vornhall-load-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  fs::path write(const std::string& name, const std::string& content) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is returned to a loader.
    std::ofstream(dir / name) << content;
    return dir / name;
  }
};

// The three prefixes mark open, parse and validation failures. A file that cannot be opened keeps
// the underlying error as its cause. A validation failure's cause holds Validate's bare message,
// and the wrapped message is that text after the prefix.
TEST_F(LoadWorkspaceFileTest, WrapsEachKindOfFailure) {
  auto missing = LoadWorkspaceFile(dir / "absent.json");
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().message().starts_with("failed to open workspace file: "));
  ASSERT_NE(missing.error().cause(), nullptr);

  auto empty = LoadWorkspaceFile(write("empty.json", ""));
  ASSERT_FALSE(empty);
  EXPECT_TRUE(empty.error().message().starts_with("failed to parse workspace JSON: "));

  auto invalid = LoadWorkspaceFile(write("invalid.json", R"({"workspace_id": "w"})"));
  ASSERT_FALSE(invalid);
  EXPECT_EQ(invalid.error().message(),
            "invalid workspace configuration: workspace name cannot be empty");
  EXPECT_EQ(invalid.error().cause()->message(), "workspace name cannot be empty");
}

// A document that would fail validation still reads. Each unreadable case (empty text, a
// non-object, a wrongly typed field) gets exactly the message LoadWorkspaceFile gives.
TEST_F(LoadWorkspaceFileTest, ReadingWithoutValidatingKeepsTheLoadersMessages) {
  auto invalid = readWorkspaceFile(write("invalid.json", R"({"workspace_id": "w"})"));
  ASSERT_TRUE(invalid) << invalid.error().message();
  EXPECT_EQ(invalid->WorkspaceID, "w");
  for (const char* text : {"", "[1]", R"({"name": 3})"}) {
    fs::path file = write("unreadable.json", text);
    auto read = readWorkspaceFile(file);
    ASSERT_FALSE(read) << text;
    EXPECT_EQ(read.error().message(), LoadWorkspaceFile(file).error().message());
  }
}

// The limit is inclusive: exactly maxWorkspaceFileSize bytes loads, and one byte more fails. That
// failure is reported under the open prefix as "read <path>: larger than N bytes".
TEST_F(LoadWorkspaceFileTest, AFileOverTheSizeLimitIsNotRead) {
  // A valid document padded with blanks (allowed after the first value) up to the limit loads;
  // one byte more does not.
  std::string atLimit = R"({"workspace_id": "w", "name": "n"})";
  atLimit.resize(maxWorkspaceFileSize, ' ');
  EXPECT_TRUE(LoadWorkspaceFile(write("at_limit.json", atLimit)));
  auto over = LoadWorkspaceFile(write("over.json", atLimit + " "));
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error().message(), "failed to open workspace file: read " +
                                        (dir / "over.json").string() + ": larger than " +
                                        std::to_string(maxWorkspaceFileSize) + " bytes");
}

// The example passes every validation rule, so it loads from disk end to end.
TEST_F(LoadWorkspaceFileTest, LoadsTheExample) {
  auto ws = LoadWorkspaceFile(write("notepad_dev_flow.json", kExample));
  ASSERT_TRUE(ws) << ws.error().message();
  EXPECT_EQ(ws->Name, "Developer Flow - Notepad");
}

}  // namespace vh
