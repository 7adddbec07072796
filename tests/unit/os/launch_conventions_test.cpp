/*
 * Checks that isWindowsSystemFolder flags any path containing "program files" or "system32" in any
 * letter case. The match is against the whole text, not one folder name, so "system32-tools"
 * counts and "ProgramFiles" without the space does not.
 */
#include "os/launch_conventions.h"

#include <gtest/gtest.h>

namespace vh::os {
namespace {

TEST(WindowsSystemFolder, ProgramFilesOrSystem32AnywhereInAnyLetterCase) {
  struct Case {
    const char* directory;
    bool systemFolder;
  } cases[] = {
      {R"(C:\Program Files\App)", true},
      {R"(C:\PROGRAM FILES (X86)\App)", true},
      {R"(C:\Windows\System32)", true},
      {"/usr/share/system32-tools", true},
      {R"(D:\Games\Tool)", false},
      {"/opt/tools", false},
      {".", false},
      {R"(C:\ProgramFiles)", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isWindowsSystemFolder(c.directory), c.systemFolder) << c.directory;
}

}  // namespace
}  // namespace vh::os
