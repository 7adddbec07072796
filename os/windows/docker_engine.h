#pragma once
// Asking Docker Desktop's engine whether it runs without starting the docker program: the engine
// answers a ping on its named pipe at once, where `docker info` costs tens of milliseconds of
// processor time on every status check.

#include <chrono>
#include <optional>
#include <string>

#include "os/docker_client.h"

namespace vh::os {

// The local engine's form here: a named pipe, \\.\pipe\docker_engine unless told otherwise.
extern const LocalEngineForm windowsEngineForm;

// DOCKER_HOST, DOCKER_CONTEXT and the configuration folder (DOCKER_CONFIG, else
// %USERPROFILE%\.docker).
DockerClientSettings readDockerClientSettings();

// Whether an engine listens on the pipe (its address as the docker program writes it,
// "//./pipe/docker_engine") and answers its ping within the limit; nothing for a pipe on another
// machine.
std::optional<bool> engineAnswersAtPipe(const std::string& address,
                                        std::chrono::milliseconds limit);

}  // namespace vh::os
