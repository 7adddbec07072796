/*
 * Checks validateWorkspaceFiles, which checks each named workspace file and gathers the results
 * into one Answer. A good file gets a "valid (workspace ID)" line on out, and each problem gets
 * its own err line; every line starts with the path as given. The exit status is 1 when any file
 * fails. Each case writes its file into a TempFolder and validates it alone.
 */
#include "app/cli/validate_command.h"

#include "tests/unit/app/cli/english.h"
#include "tests/unit/app/core/app_fixture.h"

namespace vh::cli {
namespace {

using testing::TempFolder;
using testing::writeText;

class ValidateCommandTest : public ::testing::Test {
 protected:
  // The file's name as a command line gives it.
  std::string file(const std::string& name, std::string_view text) {
    // Building the path from char8_t makes the name's bytes read as UTF-8 rather than in the
    // platform's narrow encoding, and the result is turned back into UTF-8 bytes the same way.
    fs::path path = folder.path() / fs::path(std::u8string(name.begin(), name.end()));
    writeText(path, text);
    auto utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
  }
  Answer validate(const std::vector<std::string>& files) {
    return validateWorkspaceFiles(files, english);
  }
  TempFolder folder;
};

TEST_F(ValidateCommandTest, EachFileGetsItsLinesAndAnyInvalidFileFailsTheRun) {
  struct Case {
    std::string name;
    std::string text;
    std::string out;  // after "<file>: "
    std::string err;  // each line after "<file>: "
  };
  const Case cases[] = {
      {"good.json",
       R"({"workspace_id": "dev", "name": "Dev", "launch_sequence": [{"step": 1, "type": "url"}]})",
       "valid (workspace dev)", ""},
      // The name decodes from UTF-8 on every platform.
      {"Spaß.json", R"({"workspace_id": "spass", "name": "Spaß"})", "valid (workspace spass)", ""},
      {"two.json",
       R"({"workspace_id": "w", "launch_sequence": [{"step": 0, "type": "x", "executable": "y"}]})",
       "",
       "name: workspace name cannot be empty\n"
       "launch_sequence[0].step: launch step sequence number must be greater than zero"},
      {"slash.json", R"({"workspace_id": "a/b", "name": "n"})", "",
       R"(workspace_id: invalid workspace id "a/b": it must not contain "/", "\" or a NUL character)"},
      {"type.json", R"({"workspace_id": "w", "name": "n", "launch_sequence": [{"step": "1"}]})", "",
       R"(failed to parse workspace JSON: json: cannot unmarshal string into field "launch_sequence.step" of type int64)"},
      {"empty.json", "", "", "failed to parse workspace JSON: unexpected end of JSON input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = file(c.name, c.text);
    Answer answer = validate({path});
    EXPECT_EQ(answer.exitStatus, c.err.empty() ? 0 : 1);
    EXPECT_EQ(answer.out, c.out.empty() ? "" : path + ": " + c.out + "\n");
    std::string err;
    // Splits c.err at each newline and puts the path in front of every piece, so two.json expects
    // two err lines. An empty c.err leaves err empty.
    for (size_t at = 0; at < c.err.size();) {
      size_t end = c.err.find('\n', at);
      if (end == std::string::npos) end = c.err.size();
      err += path + ": " + c.err.substr(at, end - at) + "\n";
      at = end + 1;
    }
    EXPECT_EQ(answer.err, err);
  }
}

// The rest of the open-failure text comes from the platform, so only its start is compared. The
// good file after the missing one still gets its line.
TEST_F(ValidateCommandTest, EveryFileIsCheckedEvenAfterAnInvalidOne) {
  std::string missing = (folder.path() / "absent.json").string();
  std::string good = file("good.json", R"({"workspace_id": "dev", "name": "Dev"})");
  Answer answer = validate({missing, good});
  EXPECT_EQ(answer.exitStatus, 1);
  EXPECT_TRUE(answer.err.starts_with(missing + ": failed to open workspace file: ")) << answer.err;
  EXPECT_EQ(answer.out, good + ": valid (workspace dev)\n");
}

}  // namespace
}  // namespace vh::cli
