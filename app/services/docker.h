#pragma once
// Starting Docker Desktop, asking whether the Docker engine runs, and the start-up task that
// starts Docker Desktop when its auto-start setting is on.

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>

#include "app/services/service_deps.h"
#include "os/processes.h"

namespace vh {

// Starts Docker Desktop (`start`: the platform's os::DockerDesktop::startOptions()) without
// waiting for it. Gives "Success", "Docker Desktop executable not found", or the start error's
// text.
std::string StartDocker(os::Processes& processes, const LogFunction& log,
                        const os::StartOptions& start);

// "Running" when `docker info` ends with exit status 0 within the time limit, otherwise "Not
// Running"; when the platform can ask the engine directly (`askEngine` gives an answer) that
// answer counts and no process starts. At most one question runs at a time: callers that arrive
// while it runs share its answer, so a hung engine cannot pile up processes. Answers are never
// kept beyond that one run.
class DockerStatusChecker {
 public:
  // A healthy engine answers in well under a second even on a loaded machine; one that takes
  // longer is starting or hung, and cannot serve a workspace either. The page asks from its
  // call workers, so the limit also bounds how long a status call holds one.
  static constexpr std::chrono::milliseconds defaultLimit{3000};

  using EngineQuestion = std::function<std::optional<bool>(std::chrono::milliseconds limit)>;

  explicit DockerStatusChecker(os::Processes& processes,
                               std::chrono::milliseconds limit = defaultLimit,
                               EngineQuestion askEngine = {})
      : processes_(processes), limit_(limit), askEngine_(std::move(askEngine)) {}
  std::string CheckDockerStatus();
  // Callers inside CheckDockerStatus right now, the one running the command included.
  size_t callersWaiting();

 private:
  std::string askOnce();
  std::string runDockerInfo();

  os::Processes& processes_;
  std::chrono::milliseconds limit_;
  EngineQuestion askEngine_;
  std::mutex mu_;
  std::optional<std::shared_future<std::string>> inFlight_;
  size_t waiting_ = 0;
};

// The start-up task run when Docker auto-start is on: starts Docker Desktop unless the engine
// already runs.
void runDockerAutoStart(DockerStatusChecker& status, os::Processes& processes,
                        const LogFunction& log, const os::StartOptions& start);

}  // namespace vh
