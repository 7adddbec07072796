// The rules for building a command line and finding a program, checked against
// CommandLineToArgvW itself.

#include <gtest/gtest.h>

#include <set>

#include "base/text.h"
#include "os/windows/command_line.h"
#include "os/windows/powershell.h"
#include "os/windows/wide_text.h"
#include "os/windows/win32.h"

namespace vh::os::win {
namespace {

// What the system's own parser makes of the command line.
std::vector<std::string> parsed(const std::string& line) {
  int count = 0;
  wchar_t** argv = ::CommandLineToArgvW(toWide(line).c_str(), &count);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(toUtf8(argv[i]));
  ::LocalFree(argv);
  return arguments;
}

TEST(WindowsCommandLine, TheSystemsParserGivesBackEveryArgument) {
  const std::vector<std::string> arguments = {
      "plain",   "",       "two words",           "tab\tin",     "\"quoted\"", "end\\",
      "end\\\\", "a\\\"b", "\\\\server\\share\\", "back\\slash", "ünï ✓"};
  auto line = buildCommandLine("C:\\Program Files\\Tool\\tool.exe", arguments);
  ASSERT_TRUE(line);
  std::vector<std::string> expected = {"C:\\Program Files\\Tool\\tool.exe"};
  expected.insert(expected.end(), arguments.begin(), arguments.end());
  EXPECT_EQ(parsed(*line), expected);
  EXPECT_EQ(splitCommandLine(*line), expected);
  // Plain arguments stay as they are.
  EXPECT_EQ(*buildCommandLine("tool", {"a", "b"}), "tool a b");
  EXPECT_FALSE(buildCommandLine("to\"ol", {}));
}

TEST(WindowsCommandLine, SplittingFollowsTheSystemsParser) {
  struct Case {
    std::string line;
    std::vector<std::string> parts;
    // The system's parser has answered differently across versions only for "" inside quotes.
    bool systemVaries = false;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"tool", {"tool"}},
      {"tool  a\tb ", {"tool", "a", "b"}},
      // The program is taken without escapes, up to its closing quote.
      {"\"C:\\Program Files\\a\\\" x", {"C:\\Program Files\\a\\", "x"}},
      {"C:\\bin\\x\\ y", {"C:\\bin\\x\\", "y"}},
      {"t \"two words\" \"\"", {"t", "two words", ""}},
      {"t a\\\\\"b c\"", {"t", "a\\b c"}},
      {"t a\\\"b", {"t", "a\"b"}},
      {"t \\\\server\\share\\", {"t", "\\\\server\\share\\"}},
      {"t \"in \"\"quotes\"\" here\"", {"t", "in \"quotes\" here"}, true},
      {"t \"unterminated arg", {"t", "unterminated arg"}},
      {"t ab\"c d\"e", {"t", "abc de"}},
      {"t ünï ✓", {"t", "ünï", "✓"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(splitCommandLine(c.line), c.parts);
    // The system's parser gives the program's own path for an empty line.
    if (!c.line.empty() && !c.systemVaries) EXPECT_EQ(parsed(c.line), c.parts);
  }
}

TEST(WindowsCommandLine, LookupTriesTheExtensionsInPathextOrder) {
  // Stored in lower case: the file system ignores letter case.
  const std::set<std::string> files = {"c:\\bin\\tool.cmd", "c:\\bin\\tool.exe",
                                       "c:\\other bin\\report.bat", "d:\\apps\\game.exe",
                                       "d:\\apps\\game"};
  auto exists = [&](const std::string& f) { return files.count(toLower(f)) > 0; };
  const std::string path = "C:\\nothing;C:\\bin;\"C:\\Other Bin\";";
  struct Case {
    std::string program, pathExt, found;  // empty found: not found
  };
  const std::vector<Case> cases = {
      {"tool", ".COM;.EXE;.BAT;.CMD", "C:\\bin\\tool.exe"},
      {"tool", ".CMD;.EXE", "C:\\bin\\tool.cmd"},
      {"tool.cmd", "", "C:\\bin\\tool.cmd"},
      {"report", "", "C:\\Other Bin\\report.bat"},
      {"Report.Bat", "", "C:\\Other Bin\\Report.Bat"},
      {"D:\\apps\\game", ".EXE", "D:\\apps\\game.exe"},
      {"D:\\apps\\game.exe", "", "D:\\apps\\game.exe"},
      {"D:\\apps\\missing", "", ""},
      // Only the folders of the search path: the current folder is not searched by itself.
      {"game", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    auto found = lookPathIn(c.program, path, c.pathExt, exists);
    if (c.found.empty())
      EXPECT_FALSE(found) << c.program;
    else
      EXPECT_EQ(found.value_or("<none>"), c.found) << c.program;
  }
  EXPECT_EQ(lookPathIn("game", "", "", exists).error().message(),
            "exec: \"game\": executable file not found in %PATH%");
}

TEST(WindowsCommandLine, BatchFilesRefuseWhatCmdWouldInterpret) {
  EXPECT_TRUE(isBatchFile("C:\\x\\Run.BAT"));
  EXPECT_TRUE(isBatchFile("run.cmd"));
  EXPECT_FALSE(isBatchFile("run.exe"));
  EXPECT_TRUE(checkBatchArguments({"plain", "with blanks", "C:\\path\\file.txt"}));
  for (std::string bad : {"a&b", "a|b", "a>b", "a<b", "^", "%PATH%", "!x!", "\"", "a\nb"})
    EXPECT_FALSE(checkBatchArguments({bad})) << bad;
}

TEST(WindowsPowerShell, LiteralsDoubleEveryKindOfSingleQuote) {
  EXPECT_EQ(powerShellLiteral("C:\\Games\\It's here"), "'C:\\Games\\It''s here'");
  // U+2019, which PowerShell also ends a single-quoted string with.
  EXPECT_EQ(powerShellLiteral("a\xE2\x80\x99"
                              "b"),
            "'a\xE2\x80\x99\xE2\x80\x99"
            "b'");
  EXPECT_EQ(powerShellLiteral(""), "''");
}

}  // namespace
}  // namespace vh::os::win
