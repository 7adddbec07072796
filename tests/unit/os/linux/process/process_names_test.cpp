#include "os/linux/process/process_names.h"

#include <gtest/gtest.h>

namespace vh::os {
namespace {

using Names = std::vector<std::string>;

TEST(ProcessNamesTest, NamesComeFromCommExecutableCommandAndScript) {
  struct Case {
    std::string comm, executable;
    Names commandLine, names;
  };
  const std::vector<Case> cases = {
      {"sleep", "/usr/bin/sleep", {"sleep", "30"}, {"sleep", "sleep", "sleep"}},
      // A script started through its #! line: comm is the script's name.
      {"deploy.sh",
       "/usr/bin/dash",
       {"/bin/sh", "./deploy.sh"},
       {"deploy.sh", "dash", "sh", "deploy.sh"}},
      // Interpreters given options before the script.
      {"python3",
       "/usr/bin/python3.11",
       {"python3", "-u", "/opt/tools/serve.py", "--port", "1"},
       {"python3", "python3.11", "python3", "serve.py"}},
      {"node",
       "/usr/bin/node",
       {"node", "--inspect", "--", "app.js"},
       {"node", "node", "node", "app.js"}},
      // Code given inline names no script.
      {"bash", "/usr/bin/bash", {"bash", "-c", "sleep 9", "x.sh"}, {"bash", "bash", "bash"}},
      {"perl", "/usr/bin/perl", {"perl", "-e", "sleep 9"}, {"perl", "perl", "perl"}},
      // A program under Wine shows its Windows path first; its comm is cut to 15 bytes.
      {"TheFirstDescend",
       "/usr/bin/wine64-preloader",
       {"Z:\\games\\TheFirstDescendant.exe"},
       {"TheFirstDescend", "wine64-preloader", "TheFirstDescendant.exe"}},
      // Replaced while running; kernel threads have no executable and no command line.
      {"vornhall", "/opt/vornhall/vornhall (deleted)", {}, {"vornhall", "vornhall"}},
      {"kworker/0:1", "", {}, {"kworker/0:1"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(processNames(c.comm, c.executable, c.commandLine), c.names) << c.comm;
}

TEST(ProcessNamesTest, MatchingIgnoresCaseAndATrailingExe) {
  Names code = {"code", "code", "code"};
  EXPECT_TRUE(processNameMatches("Code.exe", code));
  EXPECT_TRUE(processNameMatches("CODE", code));
  EXPECT_TRUE(processNameMatches("/usr/share/code/code", code));
  EXPECT_TRUE(processNameMatches("C:\\Program Files\\Code\\Code.exe", code));
  EXPECT_FALSE(processNameMatches("cod", code));
  EXPECT_FALSE(processNameMatches("code.exe.bak", code));
  EXPECT_FALSE(processNameMatches("", code));
  EXPECT_TRUE(processNameMatches("TheFirstDescendant.exe", {"TheFirstDescendant.exe"}));
  EXPECT_TRUE(processNameMatches("serve.py", {"python3", "serve.py"}));
}

}  // namespace
}  // namespace vh::os
