#pragma once
// Which engine the docker program talks to, worked out the way it does: DOCKER_HOST, else
// DOCKER_CONTEXT, else the configuration's current context, a named context's endpoint taken
// from the description the program stored for it. Written once for both platforms; each gives
// its own variables and its local endpoint's form.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vh::os {

// What decides which engine the docker program talks to.
struct DockerClientSettings {
  std::string host;     // DOCKER_HOST
  std::string context;  // DOCKER_CONTEXT
  // DOCKER_CONFIG, else .docker in the home folder; empty without either (no configuration).
  std::filesystem::path configFolder;
};

// A platform's local engine endpoint: "unix://" and "unix:///var/run/docker.sock" on Linux,
// "npipe://" and "npipe:////./pipe/docker_engine" on Windows.
struct LocalEngineForm {
  std::string_view scheme;
  std::string_view defaultHost;
};

// The address (what follows the scheme) of the local engine the docker program would use, or
// nothing when it would use another kind of endpoint, or its configuration or context cannot be
// read here (then only the program itself can tell).
std::optional<std::string> localEngineAddress(const DockerClientSettings& settings,
                                              const LocalEngineForm& form);

// The engine's ping, the same over a socket and a pipe: this request, then the answer's status
// line, read until it ends (or 1 KiB came without an end); "HTTP/1.x 200" means the engine is up
// and serving.
inline constexpr std::string_view enginePingRequest = "GET /_ping HTTP/1.0\r\nHost: docker\r\n\r\n";
bool pingAnswerEnded(std::string_view received);
bool pingAnswerSaysUp(std::string_view received);

}  // namespace vh::os
