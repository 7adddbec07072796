#pragma once
// Building a Windows command line and finding the program it starts: the rules CreateProcessW
// and the programs' own argument parsing (CommandLineToArgvW and the C runtime) agree on.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace vh::os::win {

// One argument quoted so that CommandLineToArgvW gives it back unchanged: wrapped in double
// quotes when empty or holding blanks or quotes, with backslashes doubled only where they
// precede a quote.
std::string quoteArgument(std::string_view argument);

// The program name first (quoted when it holds blanks; the first element is parsed without
// backslash escapes, so it may not contain a double quote), then each argument.
Result<std::string> buildCommandLine(std::string_view program,
                                     const std::vector<std::string>& arguments);

// A command line taken apart by CommandLineToArgvW's rules, the program first: the program
// runs to the next blank, or inside quotes to the closing quote, with no escapes; in the
// arguments 2n backslashes and a quote give n backslashes and open or close a quoted part,
// 2n+1 backslashes and a quote give n backslashes and a literal quote, other backslashes stay
// as they are, and "" inside a quoted part gives a literal quote.
std::vector<std::string> splitCommandLine(std::string_view line);

// Whether cmd.exe runs the program (".bat" or ".cmd"): cmd applies its own parsing to the
// arguments, so characters it interprets cannot be passed safely.
bool isBatchFile(std::string_view path);
// Fails when an argument for a batch file holds a character cmd.exe would interpret.
Result<void> checkBatchArguments(const std::vector<std::string>& arguments);

// The extensions of PATHEXT in lower case (".com;.exe;.bat;.cmd" when it is empty).
std::vector<std::string> executableExtensions(std::string_view pathExt);

// The program as CreateProcessW should see it: a name with a folder as written, a bare name
// looked up in the folders of `searchPath` (separated by ';'); in both, a name without one of
// the executable extensions is tried with each in turn. The current folder is searched only
// when the search path names it, so a file dropped into the working folder cannot stand in for
// a program. `exists` says whether a file is there.
Result<std::string> lookPathIn(const std::string& program, std::string_view searchPath,
                               std::string_view pathExt,
                               const std::function<bool(const std::string&)>& exists);

}  // namespace vh::os::win
