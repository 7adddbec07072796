#pragma once
// Asking the Docker engine whether it runs without starting the docker program: a local engine
// answers a ping on its socket in microseconds, where `docker info` costs tens of milliseconds
// of processor time on every status refresh.

#include <chrono>
#include <optional>
#include <string>

namespace vh::os {

// What decides which engine the docker program talks to.
struct DockerClientSettings {
  std::string host;     // DOCKER_HOST
  std::string context;  // DOCKER_CONTEXT
  // The client's config.json (under DOCKER_CONFIG, else ~/.docker); nothing when there is none.
  std::optional<std::string> configText;
  bool configUnreadable = false;  // there is one, but it could not be read
};

DockerClientSettings readDockerClientSettings();

// The local socket the docker program would use with these settings, or nothing when it would
// use another kind of endpoint or a context only it can resolve (then only it can tell).
std::optional<std::string> localEngineSocket(const DockerClientSettings& settings);

// Whether an engine listens at the socket and answers its ping within the limit.
bool engineAnswersAt(const std::string& socketPath, std::chrono::milliseconds limit);

}  // namespace vh::os
