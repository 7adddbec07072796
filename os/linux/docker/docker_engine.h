#pragma once
// Asking the Docker engine whether it runs without starting the docker program: a local engine
// answers a ping on its socket in microseconds, where `docker info` costs tens of milliseconds
// of processor time on every status refresh.

#include <chrono>
#include <string>

#include "os/docker_client.h"

namespace vh::os {

// The local engine's form here: a unix socket, /var/run/docker.sock unless told otherwise.
extern const LocalEngineForm linuxEngineForm;

// DOCKER_HOST, DOCKER_CONTEXT and the configuration folder (DOCKER_CONFIG, else ~/.docker).
DockerClientSettings readDockerClientSettings();

// Whether an engine listens at the socket and answers its ping within the limit.
bool engineAnswersAt(const std::string& socketPath, std::chrono::milliseconds limit);

}  // namespace vh::os
