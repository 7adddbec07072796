#include <gtest/gtest.h>

#include <filesystem>

#include "engine/commands.h"

namespace vh {
namespace {

TEST(ComposeCommandTest, RecognisesComposeInvocations) {
  struct Case {
    std::string executable;
    std::vector<std::string> arguments;
    bool compose;
  };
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
  const std::string cwd = std::filesystem::current_path().string();
  struct Case {
    std::vector<std::string> arguments;
    std::string folder;
  };
  const std::vector<Case> cases = {
      {{"compose", "-f", "/srv/app/docker-compose.yml", "up"}, "/srv/app"},
      {{"--file", "/srv/one/a.yml", "-f", "/srv/two/b.yml"}, "/srv/one"},
      {{"-f", "deploy/./stack/../compose.yml", "up"}, cwd + "/deploy"},
      {{"-f", "compose.yml"}, cwd},
      {{"compose", "up", "-f"}, ""},  // "-f" last: nothing after it
      {{"-F", "/srv/app/compose.yml"}, ""},
      {{"--file=/srv/app/compose.yml", "up"}, ""},
      {{"up"}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.arguments) joined += a + " ";
    EXPECT_EQ(extractComposeDir(c.arguments), c.folder) << joined;
  }
  EXPECT_EQ(composeWorkingDirectory("docker-compose", {"up"}), "");
  EXPECT_EQ(composeWorkingDirectory("docker", {"-f", "/srv/x/c.yml"}), "");  // not compose
}

}  // namespace
}  // namespace vh
