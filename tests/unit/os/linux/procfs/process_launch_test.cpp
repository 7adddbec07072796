/*
 * Checks how a /proc cmdline text is split into arguments, and that readProcessLaunch reads a live
 * process and fails for pid 0.
 */
#include "os/linux/procfs/process_launch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace vh::os {
namespace {

using namespace std::string_literals;

TEST(ArgumentsOfCommandLine, DropTheProgramAndKeepEveryEntryWhole) {
  struct Case {
    std::string cmdline;
    std::vector<std::string> arguments;
  };
  // Entries are split at NUL bytes and the first one, the program, is dropped; a text with no NUL
  // at all counts as the program alone and so gives no arguments.
  const std::vector<Case> cases = {
      {""s, {}},
      {"/usr/bin/xterm\0"s, {}},
      {"xterm\0-T\0two words\0"s, {"-T", "two words"}},
      // An empty argument is an argument; the last terminator may be missing.
      {"cat\0\0-n\0last"s, {"", "-n", "last"}},
      {"daemon: worker process waiting"s, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmdline);
    EXPECT_EQ(argumentsOfCommandLine(c.cmdline), c.arguments);
  }
}

TEST(ReadProcessLaunch, ReadsTheFolderOfARunningProcessAndFailsForNone) {
  auto own = readProcessLaunch(static_cast<ProcessId>(::getpid()));
  ASSERT_TRUE(own) << own.error().message();
  // For this test's own pid the working directory equals the current path; pid 0 names no process
  // and fails.
  EXPECT_EQ(own->workingDirectory, std::filesystem::current_path().string());
  EXPECT_FALSE(readProcessLaunch(0));
}

}  // namespace
}  // namespace vh::os
