/*
 * Checks how a Docker Compose command is recognised: by the executable's file name, or by "docker"
 * followed by a first argument of "compose". The second test checks how the folder comes from the
 * first file option: extractComposeDir works on the arguments alone, and composeWorkingDirectory
 * first requires a compose command.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/commands.h"
#include "tests/unit/support/host_paths.h"

namespace vh {
namespace {

TEST(ComposeCommandTest, RecognisesComposeInvocations) {
  struct Case {
    std::string executable;
    std::vector<std::string> arguments;
    bool compose;
  };
  // The cases show the rules. The file name matches without regard to case or directory, and with
  // or without ".exe". For "docker", only a first argument equal to "compose", in any case,
  // counts. Other names, including longer ones such as "docker-compose-v2", do not count.
  const std::vector<Case> cases = {
      {"docker-compose", {}, true},
      {R"(C:\Tools\Docker-Compose.EXE)", {"up"}, true},
      {"/usr/bin/docker", {"Compose", "up"}, true},
      {"docker.exe", {"compose"}, true},
      {"docker", {}, false},
      {"docker", {"run", "compose"}, false},
      {"podman", {"compose"}, false},
      {"docker-compose-v2", {}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isDockerComposeCommand(c.executable, c.arguments), c.compose) << c.executable;
}

TEST(ComposeCommandTest, ComposeFolderFromTheFirstFileOption) {
  using testing::hostPath;
  const std::filesystem::path cwd = std::filesystem::current_path();
  struct Case {
    std::vector<std::string> arguments;
    std::string folder;
  };
  // Only the first "-f" or "--file" is used. A relative path is resolved against the working
  // directory, with "." and ".." segments removed. "-F", the "--file=" form and a missing value
  // all give an empty string.
  std::vector<Case> cases = {
      {{"compose", "-f", hostPath("/srv/app/docker-compose.yml"), "up"}, hostPath("/srv/app")},
      {{"--file", hostPath("/srv/one/a.yml"), "-f", hostPath("/srv/two/b.yml")},
       hostPath("/srv/one")},
      {{"-f", "deploy/./stack/../compose.yml", "up"}, (cwd / "deploy").string()},
      {{"-f", "compose.yml"}, cwd.string()},
      {{"compose", "up", "-f"}, ""},  // "-f" last: nothing after it
      {{"-F", "/srv/app/compose.yml"}, ""},
      {{"--file=/srv/app/compose.yml", "up"}, ""},
      {{"up"}, ""},
      {{}, ""},
  };
#ifdef _WIN32
  // Forward slashes, as JSON documents are usually written, give the folder in Windows' form.
  cases.push_back({{"-f", "D:/stacks/shop/compose.yml"}, R"(D:\stacks\shop)"});
#endif
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.arguments) joined += a + " ";
    EXPECT_EQ(extractComposeDir(c.arguments), c.folder) << joined;
  }
  // Both give an empty string: the first has no file option, and the second has one but is not a
  // compose command.
  EXPECT_EQ(composeWorkingDirectory("docker-compose", {"up"}), "");
  EXPECT_EQ(composeWorkingDirectory("docker", {"-f", "/srv/x/c.yml"}), "");  // not compose
}

}  // namespace
}  // namespace vh
