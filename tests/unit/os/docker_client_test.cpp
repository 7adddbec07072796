/*
 * Checks how localEngineAddress settles which local engine the docker program would reach, and how
 * the ping answer is read. localEngineAddress takes DOCKER_HOST, DOCKER_CONTEXT and a
 * configuration folder. It reads config.json and the stored contexts under contexts/meta in that
 * folder. It gives the local socket or pipe path, or nullopt when no local engine can be named.
 * pingAnswerEnded says whether enough of an answer has arrived to stop reading, and
 * pingAnswerSaysUp whether that answer reports a running engine.
 */
#include "os/docker_client.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/unit/support/fixture_tree.h"

namespace vh::os {
namespace {

constexpr LocalEngineForm unixForm{"unix://", "unix:///var/run/docker.sock"};
constexpr LocalEngineForm pipeForm{"npipe://", "npipe:////./pipe/docker_engine"};

// A context as the docker program stores it: its folder is named by a digest of the name.
std::string contextMeta(std::string_view name, std::string_view host) {
  // Name and host are pasted into the JSON text without escaping, so neither may contain a quote
  // or a backslash.
  return std::string(R"({"Name":")") + std::string(name) +
         R"(","Metadata":{"Description":""},"Endpoints":{"docker":{"Host":")" + std::string(host) +
         R"(","SkipTLSVerify":false}}})";
}

// host stands for DOCKER_HOST and context for DOCKER_CONTEXT. address is the expected result,
// where nullopt means no local engine can be named: a non-local scheme, an empty socket path, an
// unknown or non-text context, or unreadable JSON.
TEST(DockerClientTest, TheLocalEngineIsKnownOnlyWhenTheDockerProgramWouldUseOne) {
  struct Case {
    const char* what;
    std::string host, context;
    std::optional<std::string> config;  // config.json, none when nothing
    // nullopt when the docker program would not use a local socket, or when its choice cannot be
    // read.
    std::optional<std::string> address;
  } cases[] = {
      {"nothing set", "", "", std::nullopt, "/var/run/docker.sock"},
      {"a socket in DOCKER_HOST", "unix:///run/user/1000/docker.sock", "", std::nullopt,
       "/run/user/1000/docker.sock"},
      {"TCP", "tcp://10.0.0.5:2375", "", std::nullopt, std::nullopt},
      {"SSH", "ssh://me@build-host", "", std::nullopt, std::nullopt},
      {"an empty socket path", "unix://", "", std::nullopt, std::nullopt},
      {"the default context by name", "", "default", std::nullopt, "/var/run/docker.sock"},
      {"a configuration without context", "", "", R"({"auths": {}})", "/var/run/docker.sock"},
      {"the default context configured", "", "", R"({"currentContext": "default"})",
       "/var/run/docker.sock"},
      {"a stored context with a socket", "", "desktop-linux", std::nullopt,
       "/home/me/.docker/desktop/docker.sock"},
      {"a configured stored context", "", "", R"({"currentContext": "desktop-linux"})",
       "/home/me/.docker/desktop/docker.sock"},
      {"a stored context over SSH", "", "", R"({"currentContext": "remote"})", std::nullopt},
      {"a context nobody stored", "", "build-farm", std::nullopt, std::nullopt},
      {"a context that is not text", "", "", R"({"currentContext": 7})", std::nullopt},
      {"a configuration that is not JSON", "", "", "{ not json", std::nullopt},
      // DOCKER_HOST wins over every context, as it does for the docker program.
      {"DOCKER_HOST over a context", "unix:///srv/docker.sock", "remote",
       R"({"currentContext": "remote"})", "/srv/docker.sock"},
      // DOCKER_CONTEXT wins over the configured one.
      {"DOCKER_CONTEXT over the configuration", "", "desktop-linux",
       R"({"currentContext": "remote"})", "/home/me/.docker/desktop/docker.sock"},
  };
  // Each case gets a fresh folder, so a config.json written for one case cannot reach the next.
  for (const auto& c : cases) {
    testing::FixtureTree folder;
    // Every case sees the same two stored contexts: desktop-linux on a socket and remote over SSH.
    // A name such as "build-farm" has no stored context, so it yields nullopt.
    folder.write("contexts/meta/fe9c6bd7/meta.json",
                 contextMeta("desktop-linux", "unix:///home/me/.docker/desktop/docker.sock"));
    folder.write("contexts/meta/0aa54d1c/meta.json", contextMeta("remote", "ssh://me@build-host"));
    // With no config.json the folder counts as having no chosen context, which falls back to the
    // default address.
    if (c.config) folder.write("config.json", *c.config);
    // The arguments are DOCKER_HOST, DOCKER_CONTEXT and the configuration folder, in that order;
    // `what` labels a failing case.
    EXPECT_EQ(localEngineAddress({c.host, c.context, folder.root()}, unixForm), c.address)
        << c.what;
  }
}

// An unreadable configuration gives nullopt rather than the default address, because the docker
// program's choice is unknown.
TEST(DockerClientTest, AConfigurationThatCannotBeReadLeavesTheAnswerToTheDockerProgram) {
  testing::FixtureTree folder;
  // A folder named config.json exists but cannot be read as a file.
  std::filesystem::create_directories(folder.root() / "config.json");
  EXPECT_EQ(localEngineAddress({"", "", folder.root()}, unixForm), std::nullopt);
  // A folder that does not exist, or none at all (no home folder), is no configuration.
  EXPECT_EQ(localEngineAddress({"", "", folder.root() / "missing"}, unixForm),
            "/var/run/docker.sock");
  // An empty folder path, as with no home folder, behaves like a folder with no configuration and
  // gives the default address.
  EXPECT_EQ(localEngineAddress({"", "", {}}, unixForm), "/var/run/docker.sock");
  // A named context cannot be looked up without a folder, so no address is given.
  EXPECT_EQ(localEngineAddress({"", "desktop-linux", {}}, unixForm), std::nullopt);
}

TEST(DockerClientTest, OnWindowsTheEngineIsANamedPipe) {
  testing::FixtureTree folder;
  folder.write("contexts/meta/9d3a61e0/meta.json",
               contextMeta("desktop-linux", "npipe:////./pipe/dockerDesktopLinuxEngine"));
  folder.write("config.json", R"({"currentContext": "desktop-linux"})");
  EXPECT_EQ(localEngineAddress({"", "", folder.root()}, pipeForm),
            "//./pipe/dockerDesktopLinuxEngine");
  EXPECT_EQ(localEngineAddress({"", "default", folder.root()}, pipeForm), "//./pipe/docker_engine");
  EXPECT_EQ(localEngineAddress({"tcp://127.0.0.1:2375", "", folder.root()}, pipeForm),
            std::nullopt);
  EXPECT_EQ(localEngineAddress({"unix:///var/run/docker.sock", "", folder.root()}, pipeForm),
            std::nullopt);
}

TEST(DockerClientTest, OnlyAnHttp200StatusLineSaysTheEngineIsUp) {
  // ended: enough has arrived to stop reading. up: the status line reports 200.
  struct Case {
    std::string_view received;
    bool ended, up;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK", true, true},
      {"HTTP/1.0 200 OK\r\n", true, true},
      {"HTTP/1.1 200 O", false, true},  // cut off: the status said enough
      {"HTTP/1.1 500 Internal Server Error\r\n", true, false},
      {"SSH-2.0-OpenSSH_9.2\r\n", true, false},
      {"", false, false},
      {"xHTTP/1.1 200 OK\r\n", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pingAnswerEnded(c.received), c.ended) << c.received;
    EXPECT_EQ(pingAnswerSaysUp(c.received), c.up) << c.received;
  }
  // A kilobyte with no line break still counts as ended, so a peer that never sends a line end
  // cannot keep the reader waiting.
  EXPECT_TRUE(pingAnswerEnded(std::string(1024, 'x')));
}

}  // namespace
}  // namespace vh::os
